#include "console/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace duo {
namespace {

constexpr int kSignificantDigits = 7;

// The exact decimal expansion of |number| as a digit string and the position of its point.
struct Decimal {
  std::string digits;  // no leading zeros (except for zero itself)
  int pointAt = 0;     // digits before the decimal point
};

Decimal ExactDecimal(float number) {
  char buffer[256];
  // Every float has a finite decimal expansion; 160 fraction digits hold all of them.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(number),
                                 std::chars_format::fixed, 160);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  Decimal decimal;
  std::size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  decimal.digits = whole + fraction;
  decimal.pointAt = static_cast<int>(whole.size());
  std::size_t first = decimal.digits.find_first_not_of('0');
  if (first == std::string::npos) {
    return Decimal{"0", 1};
  }
  decimal.digits.erase(0, first);
  decimal.pointAt -= static_cast<int>(first);
  return decimal;
}

// Keeps the first seven significant digits, rounding half up; may carry into a new digit.
void RoundToSignificant(Decimal& decimal) {
  if (static_cast<int>(decimal.digits.size()) <= kSignificantDigits) {
    return;
  }
  bool roundUp = decimal.digits[kSignificantDigits] >= '5';
  decimal.digits.resize(kSignificantDigits);
  for (int i = kSignificantDigits - 1; roundUp && i >= 0; --i) {
    if (decimal.digits[i] == '9') {
      decimal.digits[i] = '0';
    } else {
      ++decimal.digits[i];
      roundUp = false;
    }
  }
  if (roundUp) {
    decimal.digits.insert(decimal.digits.begin(), '1');
    decimal.digits.pop_back();
    ++decimal.pointAt;
  }
}

std::string FixedText(const Decimal& decimal) {
  std::string digits = decimal.digits;
  std::string text;
  if (decimal.pointAt <= 0) {
    text = "0." + std::string(-decimal.pointAt, '0') + digits;
  } else if (decimal.pointAt >= static_cast<int>(digits.size())) {
    text = digits + std::string(decimal.pointAt - digits.size(), '0');
  } else {
    text = digits.substr(0, decimal.pointAt) + "." + digits.substr(decimal.pointAt);
  }
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
      text.pop_back();
    }
  }
  return text;
}

// Numbers the game never prints (seven integer digits and more, or very small) take the
// exponent form, so that seven significant digits stay readable.
std::string ExponentText(const Decimal& decimal) {
  std::string mantissa = decimal.digits.substr(0, 1);
  std::string rest = decimal.digits.substr(1);
  rest.erase(rest.find_last_not_of('0') + 1);
  if (!rest.empty()) {
    mantissa += "." + rest;
  }
  int exponent = decimal.pointAt - 1;
  std::string power = std::to_string(std::abs(exponent));
  return mantissa + "E" + (exponent < 0 ? "-" : "+") + (power.size() < 2 ? "0" : "") + power;
}

}  // namespace

std::string FormatNumber(float number) {
  if (std::isnan(number)) {
    return " NaN ";
  }
  std::string sign = std::signbit(number) && number != 0 ? "-" : " ";
  if (std::isinf(number)) {
    return sign + "Inf ";
  }
  Decimal decimal = ExactDecimal(number);
  RoundToSignificant(decimal);
  bool fixed =
      decimal.digits == "0" || (decimal.pointAt > -2 && decimal.pointAt <= kSignificantDigits);
  return sign + (fixed ? FixedText(decimal) : ExponentText(decimal)) + " ";
}

}  // namespace duo
