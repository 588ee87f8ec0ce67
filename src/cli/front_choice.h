#pragma once

namespace duo {

// What the program sees of its surroundings when it starts.
struct Surroundings {
  bool inputIsTerminal = false;
  bool outputIsTerminal = false;
  const char* display = nullptr;         // DISPLAY, or null when unset
  const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY, or null when unset
};

// Whether a program with no terminal to play in should try a window instead: standard input or
// output is not a terminal, and a display is named. Whether a window really opens is only known
// by trying; when it does not, the terminal's refusal stands.
bool WindowInsteadOfTerminal(const Surroundings& surroundings);

}  // namespace duo
