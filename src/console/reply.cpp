/*
 * Turns a typed line into a text reply or a number reply, or refuses it with an empty optional.
 * Quotes let a text reply hold commas and outer blanks. A number reply loses its blanks, is
 * checked against a small decimal grammar and only then converted. Nothing is kept between calls,
 * so each reply depends on its line alone.
 */
#include "console/reply.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace duo {
namespace {

bool IsBlank(char c) {
  return c == ' ';
}

std::string_view TrimLeadingBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Optional sign, digits with an optional point (at least one digit), optional exponent.
bool IsDecimalNumber(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    ++i;
  }
  std::size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    ++digits;
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      ++digits;
    }
  }
  // Digits on both sides of the point count together, so "5." and ".5" pass while "." and "-" do
  // not.
  if (digits == 0) {
    return false;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      ++i;
    }
    std::size_t exponentDigits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      ++exponentDigits;
    }
    if (exponentDigits == 0) {
      return false;
    }
  }
  return i == text.size();
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  text = TrimLeadingBlanks(text);
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

std::optional<std::string> ReadTextReply(std::string_view line) {
  std::string_view text = TrimLeadingBlanks(line);
  if (!text.empty() && text.front() == '"') {
    std::size_t close = text.find('"', 1);
    if (close == std::string_view::npos) {
      // With no closing quote the rest of the line is the reply, trailing blanks included.
      return std::string(text.substr(1));
    }
    if (!TrimBlanks(text.substr(close + 1)).empty()) {
      return std::nullopt;
    }
    // For "A, B" in quotes the closing quote is at 5, so the 4 characters from 1 are taken: A, B.
    return std::string(text.substr(1, close - 1));
  }
  text = TrimBlanks(text);
  if (text.find(',') != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(text);
}

std::optional<float> ReadNumberReply(std::string_view line) {
  std::string text;
  // Blanks go from the middle too, so "1 2" reads as 12; a line of blanks alone reads as 0.
  std::copy_if(line.begin(), line.end(), std::back_inserter(text),
               [](char c) { return !IsBlank(c); });
  if (text.empty()) {
    return 0.0f;
  }
  // Checked before converting, since from_chars would also accept words such as "inf" and "nan".
  if (!IsDecimalNumber(text)) {
    return std::nullopt;
  }
  // from_chars takes no leading '+' and ignores the locale's decimal point.
  std::string_view digits = text;
  if (digits.front() == '+') {
    digits.remove_prefix(1);
  }
  float value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Beyond single precision: the nearest number the game can hold.
    bool negative = digits.front() == '-';
    bool tiny =
        digits.find("e-") != std::string_view::npos || digits.find("E-") != std::string_view::npos;
    // "1e99" becomes the largest float and "1e-99" becomes zero, each keeping its sign.
    float magnitude = tiny ? 0.0f : std::numeric_limits<float>::max();
    return negative ? -magnitude : magnitude;
  }
  if (ec != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace duo
