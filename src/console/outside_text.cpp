// Outside text for a message: control characters and stray bytes written as \xNN.
#include "console/outside_text.h"

#include <cstddef>

namespace duo {
namespace {

// The length of the well-formed UTF-8 character at the start of `text` that is not a control
// character, or 0.
std::size_t SafeCharacter(std::string_view text) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(0);
  if (lead >= 0x20 && lead < 0x7f) {
    return 1;
  }
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1fU;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0fU;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07U;
  } else {
    return 0;
  }
  if (text.size() < length) {
    return 0;
  }
  for (std::size_t at = 1; at < length; ++at) {
    if ((byte(at) & 0xc0U) != 0x80) {
      return 0;
    }
    code = (code << 6U) | (byte(at) & 0x3fU);
  }
  // Overlong forms, surrogates, past Unicode, and the C1 controls.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff ||
      (code >= 0x80 && code <= 0x9f)) {
    return 0;
  }
  return length;
}

}  // namespace

std::string ShownSafely(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    std::size_t length = SafeCharacter(text);
    if (length > 0) {
      shown.append(text.substr(0, length));
    } else {
      const auto byte = static_cast<unsigned char>(text[0]);
      shown += "\\x";
      shown += kDigits[byte >> 4U];
      shown += kDigits[byte & 15U];
      length = 1;
    }
    text.remove_prefix(length);
  }
  return shown;
}

}  // namespace duo
