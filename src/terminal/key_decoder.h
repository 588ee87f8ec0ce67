#pragma once

#include <optional>
#include <string>

#include "console/ports.h"

namespace duo {

// The key a character is, as the filter below gives it whole (a byte, or in a UTF-8 locale a
// code point).
Key DecodeKey(unsigned c);

// The generic rules for what the terminal sends: assembles UTF-8 (in a UTF-8 locale) and
// swallows whatever is no key, so that its bytes type nothing: escape sequences (ESC [ ... final,
// ESC O x, the Linux console's ESC [ [ x, ESC and one key for Alt: the function and cursor keys),
// mouse reports (ESC [ M and three bytes, the SGR form ESC [ < ... M or m), OSC, DCS, APC, PM and
// SOS strings up to their terminator, and C1 controls. A byte that cannot be part of a UTF-8
// character is dropped alone; the byte after it counts as typed.
class SequenceFilter {
 public:
  explicit SequenceFilter(bool utf8) : utf8_(utf8) {}
  struct Outcome {
    std::optional<unsigned> typed;  // the character the byte completes
    // Bytes taken as part of a sequence that turned out to be none: they count as typed, and go
    // through the filter again.
    std::string giveBack;
  };
  // Nothing typed while a character or a sequence is still coming or when the byte types nothing.
  Outcome Take(unsigned byte);
  // No further input was waiting: a lone ESC was the Escape key itself and must not eat the next
  // key typed; a sequence or a character cut short by a pause ends here. What a mouse report cut
  // short had taken is given back, since it was typed after the key that opened it.
  std::string Interrupt();
  // A sequence or a character has begun and not yet ended.
  bool Pending() const { return state_ != State::Idle || rawLeft_ > 0 || needed_ > 0; }

 private:
  enum class State { Idle, Escape, CsiStart, Csi, Ss3, ConsoleKey, String, StringEscape };
  std::optional<unsigned> Assemble(unsigned byte);
  bool Swallows(unsigned c);
  static State AfterEscape(unsigned c);
  static State AfterC1(unsigned c);

  bool utf8_;
  State state_ = State::Idle;
  int rawLeft_ = 0;  // bytes of an X10 mouse report still to come
  std::string raw_;  // those that came
  unsigned partial_ = 0;
  int needed_ = 0;      // continuation bytes the UTF-8 character being assembled still needs
  unsigned least_ = 0;  // the smallest code point of its length; below it the form is overlong
};

}  // namespace duo
