/*
 * Picks the front by a chain of early returns, so the first rule that holds wins, and plain beats
 * window if both are asked for.
 */
#include "cli/front_choice.h"

namespace duo {
namespace {

// A variable set to the empty text counts as unset.
bool Named(const char* variable) {
  return variable != nullptr && *variable != '\0';
}

}  // namespace

FrontChoice ChooseFront(const Surroundings& surroundings, bool windowAsked, bool plainAsked) {
  if (plainAsked) {
    return {Front::Plain, {}};
  }
  if (windowAsked) {
    return {Front::Window, {}};
  }
  if (!surroundings.terminalProblem) {
    return {Front::Terminal, {}};
  }
  // The optional holds a text here, since the return above took the case without one.
  const std::string& why = *surroundings.terminalProblem;
  const bool noTerminal = !surroundings.inputIsTerminal || !surroundings.outputIsTerminal;
  if (noTerminal && !surroundings.inputIsStream &&
      (Named(surroundings.display) || Named(surroundings.waylandDisplay))) {
    return {Front::Window, {}};  // as it always was: a window that does not open says `why`
  }
  return {Front::Plain, "playing in plain text, since " + why};
}

}  // namespace duo
