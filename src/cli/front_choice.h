#pragma once

#include <optional>
#include <string>

namespace duo {

// What the program sees of its surroundings when it starts.
struct Surroundings {
  bool inputIsTerminal = false;
  bool outputIsTerminal = false;
  const char* display = nullptr;         // DISPLAY, or null when unset
  const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY, or null when unset
  // Why the screen cannot be drawn in the terminal (no terminal, an unusable TERM), if it cannot.
  std::optional<std::string> terminalProblem;
  // Standard input is a pipe, a socket or a regular file: a script's, whatever display is named.
  bool inputIsStream = false;
};

enum class Front { Terminal, Window, Plain };

struct FrontChoice {
  Front front = Front::Terminal;
  // Why the plain front was chosen when nobody asked for it, for a user who expected the screen:
  // one line for stderr ("playing in plain text, since ..."); empty otherwise.
  std::string notice;
};

// The front asked for (--window, --plain) or, when none is, the terminal where it can draw the
// screen; else the plain front for input from a pipe or a file; else the window where there is
// no terminal and a display is named (a desktop's launcher gives /dev/null; whether a window
// really opens is only known by trying); else the plain front, which needs no screen at all.
FrontChoice ChooseFront(const Surroundings& surroundings, bool windowAsked, bool plainAsked);

}  // namespace duo
