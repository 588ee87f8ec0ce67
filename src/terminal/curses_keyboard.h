#pragma once

#include "console/ports.h"
#include "terminal/curses_display.h"
#include "terminal/key_decoder.h"
#include "terminal/signal_responder.h"

namespace duo {

// Keys from the terminal, one at a time. Waits in poll on the terminal and the signal pipe;
// reports the end of input when the terminal has gone. Keys typed while the terminal is too small
// for the game are dropped.
class CursesKeyboard : public Keyboard {
 public:
  CursesKeyboard(SignalResponder& responder, CursesDisplay& display)
      : responder_(responder), display_(display) {}
  Key NextKey() override;

 private:
  enum class Wait { Again, Ended };
  Wait WaitForInput();

  SignalResponder& responder_;
  CursesDisplay& display_;
  EscapeFilter escapes_;
};

}  // namespace duo
