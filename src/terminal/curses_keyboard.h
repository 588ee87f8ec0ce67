#pragma once

#include <optional>

#include "console/ports.h"
#include "terminal/curses_display.h"
#include "terminal/key_decoder.h"
#include "terminal/signal_responder.h"

namespace duo {

// Keys from the terminal, one at a time. Waits in poll on the terminal and the signal pipe;
// reports the end of input when the terminal has gone or cannot be read. Keys typed while the
// terminal is too small for the game are dropped.
class CursesKeyboard : public Keyboard {
 public:
  CursesKeyboard(SignalResponder& responder, CursesDisplay& display)
      : responder_(responder), display_(display) {}
  Key NextKey() override;
  // Drops what curses has read ahead and what waits in the terminal's input.
  void DropTypedKeys() override;

 private:
  enum class Wait { Again, Ended };
  Wait WaitForInput();
  InputFilter& Filter();

  SignalResponder& responder_;
  CursesDisplay& display_;
  std::optional<InputFilter> filter_;  // made once the terminal is set up, from its locale
  // The last wake found input readable and curses has not read a byte since: the next such wake
  // looks for why (the end of input, or input that cannot be read) rather than wake again.
  bool fruitless_ = false;
};

}  // namespace duo
