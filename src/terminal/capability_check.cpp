/*
 * Scans a capability from one % to the next without running it, so an operation in either branch
 * of a conditional counts. The first one that would read a string or a parameter not given ends
 * the scan with false.
 */
#include "terminal/capability_check.h"

#include <cctype>
#include <cstddef>

namespace duo {
namespace {

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Past a printf-like operation's flags, width and precision, from `at` (just after the %): the
// place of its conversion character.
std::size_t ConversionOf(std::string_view text, std::size_t at) {
  // Without the colon, %- and %+ are arithmetic, so signs count as flags only after it: %:-5s
  // reaches its s.
  if (at < text.size() && text[at] == ':') {
    ++at;
    while (at < text.size() &&
           (text[at] == '-' || text[at] == '+' || text[at] == '#' || text[at] == ' ')) {
      ++at;
    }
  } else {
    while (at < text.size() && (text[at] == '#' || text[at] == ' ')) {
      ++at;
    }
  }
  while (at < text.size() && (IsDigit(text[at]) || text[at] == '.')) {
    ++at;
  }
  return at;
}

}  // namespace

bool TakesOnlyNumbers(std::string_view capability, int given) {
  for (std::size_t at = capability.find('%'); at != std::string_view::npos;
       at = capability.find('%', at)) {
    ++at;
    if (at >= capability.size()) {
      return true;
    }
    const char op = capability[at];
    if (op == '%') {
      ++at;
      continue;
    }
    if (op == 'p') {
      if (at + 1 >= capability.size() || !IsDigit(capability[at + 1]) ||
          capability[at + 1] - '0' > given) {
        return false;
      }
      at += 2;
      continue;
    }
    if (op == 'l') {
      return false;  // the length of a string
    }
    const std::size_t conversion = ConversionOf(capability, at);
    if (conversion < capability.size() && capability[conversion] == 's') {
      return false;
    }
    // Not stepped past, since in a malformed operation the next % may stand in this very place.
    at = conversion;
  }
  return true;
}

}  // namespace duo
