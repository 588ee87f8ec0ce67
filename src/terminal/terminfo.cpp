// term.h defines a macro for every capability name, so it is kept to this one file.
#include "terminal/terminfo.h"
// Before term.h, whose macros would rewrite the ports' names.
#include "terminal/capability_check.h"
#include "terminal/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <utility>

#include "console/outside_text.h"

namespace duo {
namespace {

// tigetstr answers null for a capability the terminal lacks and -1 cast to a pointer for a name
// that is no string capability; neither may be read as text.
bool Has(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

std::optional<std::string> CheckType(const std::string& type) {
  int error = 0;
  if (setupterm(type.c_str(), STDOUT_FILENO, &error) != OK) {
    if (error == -1) {
      return "the terminal database cannot be found";
    }
    if (error == 1) {
      return "the terminal type '" + ShownSafely(type) + "' is a hardcopy terminal";
    }
    return "the terminal type '" + ShownSafely(type) + "' is unknown or cannot move the cursor";
  }
  const bool addressable = !Capability("cup").empty();
  del_curterm(cur_term);
  if (!addressable) {
    return "the terminal type '" + ShownSafely(type) + "' cannot move the cursor";
  }
  return std::nullopt;
}

}  // namespace

// One that asks for what the program never gives is as good as none (terminal/capability_check.h).
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  return Has(value) && TakesOnlyNumbers(value) ? std::string(value) : std::string();
}

std::optional<std::string> CheckTerminal() {
  if (isatty(STDIN_FILENO) == 0) {
    return "standard input is not a terminal";
  }
  // Open for writing only (as with 0>/dev/tty), it would look readable to poll and fail every
  // read.
  const int access = fcntl(STDIN_FILENO, F_GETFL);
  if (access < 0 || (access & O_ACCMODE) == O_WRONLY) {
    return "standard input cannot be read";
  }
  if (isatty(STDOUT_FILENO) == 0) {
    return "standard output is not a terminal";
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    return "TERM is not set: the terminal type is unknown";
  }
  return CheckType(type);
}

PaddingRules TerminalPadding() {
  PaddingRules rules;
  const int paddingBaud = tigetnum("pb");
  rules.baud = baudrate();
  // An absent flag gives 0 or -1 and an absent number is negative, hence the comparisons with
  // zero. With pb 9600 and no xon, a line at 38400 baud gets plain delays and one at 1200 does
  // not; without pb none does.
  rules.plainDelays = tigetflag("xon") <= 0 && paddingBaud > 0 && rules.baud >= paddingBaud;
  const std::string pad = Capability("pad");
  rules.padCharacter = pad.empty() ? '\0' : pad[0];
  rules.canPad = tigetflag("npc") <= 0;
  return rules;
}

std::string Output(const char* name, int first, int second) {
  // Parameters are filled in while the delay markers are still in the string; the padding step
  // then deals with the markers.
  return Padded(Filled(Capability(name), first, second), TerminalPadding());
}

std::vector<std::string> KeyStrings() {
  std::vector<std::string> keys;
  auto add = [&](const char* name) {
    // Extended names follow no fixed list, so the leading k is what picks out keys, there as among
    // the standard names.
    if (name != nullptr && name[0] == 'k') {
      if (std::string key = Capability(name); !key.empty()) {
        keys.push_back(std::move(key));
      }
    }
  };
  for (int i = 0; strnames[i] != nullptr; ++i) {
    if (std::string_view(strnames[i]) != "kmous") {  // a mouse report follows it
      add(strnames[i]);
    }
  }
  // The extended names come after the booleans' and the numbers', in that order.
  const TERMTYPE& type = cur_term->type;
  // With 2 extended booleans and 1 extended number, the first extended string's name is
  // ext_Names[3].
  const int first = type.ext_Booleans + type.ext_Numbers;
  for (int i = 0; i < type.ext_Strings; ++i) {
    add(type.ext_Names[first + i]);
  }
  return keys;
}

std::string TerminalResetSequence() {
  // A capability the terminal lacks adds nothing, so the rest still goes out.
  return Output("rmcup") + Output("cnorm") + Output("sgr0") + Output("rmkx");
}

std::string Filled(const std::string& capability, int first, int second) {
  if (capability.empty()) {
    return {};
  }
  // tiparm returns a buffer of its own that its next call overwrites, so the result is copied at
  // once; a null result becomes an empty string.
  const char* filled = tiparm(capability.c_str(), first, second);
  return filled != nullptr ? std::string(filled) : std::string();
}

std::string CursorToLastRow(int rows) {
  // cup counts rows from 0: on 24 rows the last is 23. An unknown height, 0 or less, moves
  // nothing.
  return rows > 0 ? Output("cup", rows - 1, 0) : std::string();
}

}  // namespace duo
