#pragma once

#include "terminal/curses_display.h"

namespace duo {

// Acts on what the signal handlers recorded; the clock and the keyboard call it whenever their
// wait wakes. Ending signals throw SessionEnd, Ctrl-Z stops the program with the terminal given
// back, a resize redraws for the new size.
class SignalResponder {
 public:
  explicit SignalResponder(CursesDisplay& display) : display_(display) {}
  void Respond();

 private:
  CursesDisplay& display_;
};

}  // namespace duo
