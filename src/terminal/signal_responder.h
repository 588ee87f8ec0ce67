#pragma once

#include "terminal/terminal_display.h"

namespace duo {

// Acts on what the signal handlers recorded; the clock and the keyboard call it whenever their
// wait wakes. Ending signals throw SessionEnd, Ctrl-Z stops the program with the terminal given
// back, a resize or a continue repaints the whole screen.
class SignalResponder {
 public:
  explicit SignalResponder(TerminalDisplay& display) : display_(display) {}
  void Respond();
  // The terminal has closed under a wait: the program ends as at the end of input.
  [[noreturn]] void TerminalGone();

 private:
  TerminalDisplay& display_;
};

}  // namespace duo
