#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "terminal/key_decoder.h"

namespace duo {

// Turns the bytes the terminal sends into the characters typed. The terminal's own key strings
// (its description's k* capabilities) are looked for first: each types nothing, whatever its
// bytes, so that a wy50's F1 (^A @ CR) or a vt52's keypad (ESC ? q) types neither a letter nor
// an ENTER. Bytes that make no key string go by the generic rules of SequenceFilter. A key string
// that may go on into a longer one waits for the rest only as long as the keyboard's pause.
class InputFilter {
 public:
  // `keyStrings`: the terminal's key strings; those of one byte, those that start with a
  // printable character and the mouse's (whose report follows it) are left to the generic rules.
  explicit InputFilter(bool utf8, const std::vector<std::string>& keyStrings = {});
  void Push(unsigned char byte);
  // The next character typed, if any is ready.
  std::optional<unsigned> Pop();
  // No further input was waiting: what was held as the start of a key string is taken for what
  // it makes, and a sequence cut short ends.
  void Interrupt();
  // Bytes are held that a following byte could still change the meaning of.
  bool Pending() const { return !held_.empty() || generic_.Pending(); }

 private:
  enum class Match { None, Prefix, Whole, WholeAndPrefix };
  Match Look(const std::string& bytes) const;
  void Resolve();
  void Generic(unsigned char byte);

  SequenceFilter generic_;
  std::vector<std::string> keys_;  // sorted
  std::string held_;               // bytes that start one of the key strings
  std::size_t whole_ = 0;          // the longest key string among them so far, 0 for none
  std::deque<unsigned> typed_;
};

}  // namespace duo
