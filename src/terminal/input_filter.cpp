#include "terminal/input_filter.h"

#include <algorithm>

namespace duo {
namespace {

// A byte a key string may start with: a control, DEL or C1, never what a printable key types.
bool Opens(unsigned char byte) {
  return byte < 0x20 || (byte >= 0x7F && byte <= 0x9F);
}

}  // namespace

InputFilter::InputFilter(bool utf8, const std::vector<std::string>& keyStrings) : generic_(utf8) {
  for (const std::string& key : keyStrings) {
    if (key.size() > 1 && Opens(static_cast<unsigned char>(key[0]))) {
      keys_.push_back(key);
    }
  }
  std::sort(keys_.begin(), keys_.end());
  keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
}

InputFilter::Match InputFilter::Look(const std::string& bytes) const {
  auto at = std::lower_bound(keys_.begin(), keys_.end(), bytes);
  const bool whole = at != keys_.end() && *at == bytes;
  if (whole) {
    ++at;
  }
  const bool prefix = at != keys_.end() && at->starts_with(bytes);
  if (whole) {
    return prefix ? Match::WholeAndPrefix : Match::Whole;
  }
  return prefix ? Match::Prefix : Match::None;
}

void InputFilter::Push(unsigned char byte) {
  // Inside a sequence of the generic rules, or a character, the byte is theirs.
  if (held_.empty() && (generic_.Pending() || !Opens(byte) || keys_.empty())) {
    Generic(byte);
    return;
  }
  held_ += static_cast<char>(byte);
  switch (Look(held_)) {
    case Match::Prefix:
      return;
    case Match::WholeAndPrefix:
      whole_ = held_.size();
      return;
    case Match::Whole:
      held_.clear();
      whole_ = 0;
      return;
    case Match::None:
      Resolve();
      return;
  }
}

// The held bytes make no key string now: the longest key string among them types nothing, and
// the bytes after it are looked at again; without one, the first byte goes by the generic rules.
void InputFilter::Resolve() {
  std::string rest;
  rest.swap(held_);
  if (rest.empty()) {
    return;
  }
  const std::size_t taken = whole_ > 0 ? whole_ : 1;
  const bool key = whole_ > 0;
  whole_ = 0;
  const unsigned char first = static_cast<unsigned char>(rest.front());
  rest.erase(0, taken);
  if (!key) {
    Generic(first);
  }
  for (char c : rest) {
    Push(static_cast<unsigned char>(c));
  }
}

void InputFilter::Generic(unsigned char byte) {
  SequenceFilter::Outcome outcome = generic_.Take(byte);
  if (outcome.typed) {
    typed_.push_back(*outcome.typed);
  }
  for (char c : outcome.giveBack) {
    Push(static_cast<unsigned char>(c));
  }
}

std::optional<unsigned> InputFilter::Pop() {
  if (typed_.empty()) {
    return std::nullopt;
  }
  const unsigned c = typed_.front();
  typed_.pop_front();
  return c;
}

void InputFilter::Interrupt() {
  while (!held_.empty()) {
    Resolve();
  }
  for (char c : generic_.Interrupt()) {
    Push(static_cast<unsigned char>(c));
  }
  // What was given back may have started something anew; nothing more is coming to end it.
  while (!held_.empty()) {
    Resolve();
  }
  generic_.Interrupt();
}

}  // namespace duo
