#pragma once

#include "console/ports.h"

namespace duo {

// One read from curses: a character (`function` false) or a keypad code such as KEY_LEFT.
struct KeyInput {
  bool function = false;
  unsigned value = 0;
};

Key DecodeKey(KeyInput input);

// Swallows the rest of an escape sequence that curses did not know (ESC [ ... final, ESC O x, or
// ESC and one key for Alt), so that its bytes type nothing. The keyboard calls Interrupt when no
// further input was waiting right after the ESC: a lone ESC must not eat the next key typed.
class EscapeFilter {
 public:
  // True when the input belongs to an escape sequence begun earlier.
  bool Swallows(KeyInput input);
  void Interrupt() { state_ = State::Idle; }
  bool Pending() const { return state_ != State::Idle; }

 private:
  enum class State { Idle, Escape, Csi, Ss3 };
  State state_ = State::Idle;
};

}  // namespace duo
