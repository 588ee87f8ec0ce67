#pragma once

#include <optional>

#include "console/ports.h"

namespace duo {

// The key a character is, as the filter below gives it whole (a byte, or in a UTF-8 locale a
// code point).
Key DecodeKey(unsigned c);

// Turns the bytes the terminal sends into the characters typed: assembles UTF-8 (in a UTF-8
// locale) and swallows whatever the terminal sends that is no key, so that its bytes type
// nothing: escape sequences (ESC [ ... final, ESC O x, ESC and one key for Alt: the function and
// cursor keys), mouse reports (ESC [ M and three bytes, the SGR form ESC [ < ... M or m), OSC,
// DCS, APC, PM and SOS strings up to their terminator, and C1 controls. A byte that cannot be part
// of a UTF-8 character is dropped alone; the byte after it counts as typed.
class InputFilter {
 public:
  explicit InputFilter(bool utf8) : utf8_(utf8) {}
  // The character the byte completes, or nothing while a character or a sequence is still coming
  // or when the byte types nothing.
  std::optional<unsigned> Take(unsigned byte);
  // No further input was waiting: a lone ESC was the Escape key itself and must not eat the next
  // key typed; a sequence or a character cut short by a pause ends here.
  void Interrupt();
  // A sequence or a character has begun and not yet ended.
  bool Pending() const { return state_ != State::Idle || rawLeft_ > 0 || needed_ > 0; }

 private:
  enum class State { Idle, Escape, CsiStart, Csi, Ss3, String, StringEscape };
  std::optional<unsigned> Assemble(unsigned byte);
  bool Swallows(unsigned c);
  static State AfterEscape(unsigned c);
  static State AfterC1(unsigned c);

  bool utf8_;
  State state_ = State::Idle;
  int rawLeft_ = 0;  // bytes of an X10 mouse report still to come, whatever they are
  unsigned partial_ = 0;
  int needed_ = 0;      // continuation bytes the UTF-8 character being assembled still needs
  unsigned least_ = 0;  // the smallest code point of its length; below it the form is overlong
};

}  // namespace duo
