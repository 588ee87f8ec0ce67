/*
 * Chooses between terminal and window from the values passed in alone, without opening either.
 */
#include "cli/front_choice.h"

namespace duo {
namespace {

// A variable set to the empty text counts as unset.
bool Named(const char* variable) {
  return variable != nullptr && *variable != '\0';
}

}  // namespace

bool WindowInsteadOfTerminal(const Surroundings& surroundings) {
  const bool noTerminal = !surroundings.inputIsTerminal || !surroundings.outputIsTerminal;
  return noTerminal && (Named(surroundings.display) || Named(surroundings.waylandDisplay));
}

}  // namespace duo
