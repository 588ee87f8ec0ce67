#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "console/ports.h"
#include "terminal/input_filter.h"
#include "terminal/signal_responder.h"
#include "terminal/terminal_display.h"

namespace duo {

// Keys from the terminal, one at a time. Waits in poll on the terminal and the signal pipe, then
// reads what the terminal has sent itself, past curses, so that a key costs one wake, one read
// and its echo; the filter turns the bytes into keys. Reports the end of input when the terminal
// has gone or cannot be read. Keys typed while the terminal is too small for the game are dropped.
class TerminalKeyboard : public Keyboard {
 public:
  TerminalKeyboard(SignalResponder& responder, TerminalDisplay& display)
      : responder_(responder), display_(display) {}
  Key NextKey() override;
  // Drops what curses has read ahead and what waits in the terminal's input.
  void DropTypedKeys() override;

 private:
  enum class Wait { Again, Paused, Ended };
  Wait WaitForInput();
  InputFilter& Filter();

  SignalResponder& responder_;
  TerminalDisplay& display_;
  // Made once the terminal is set up, from its locale and its description's key strings.
  std::optional<InputFilter> filter_;
  std::array<unsigned char, 256> bytes_{};  // the last read, taken from `next_` up to `end_`
  std::size_t next_ = 0;
  std::size_t end_ = 0;
};

}  // namespace duo
