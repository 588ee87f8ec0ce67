#include "record/utc_time.h"

#include <array>
#include <cstdio>

namespace duo {
namespace {

constexpr std::int64_t kDaySeconds = 86400;

// Days since 1970-01-01 of a civil date, and back (H. Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, which puts the leap day at its end; January and February
  // belong to the year before.
  y -= m <= 2 ? 1 : 0;
  // Division rounds towards zero, so negative years are shifted first to round down: year -1 falls
  // in era -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // March 1 is day 0. The fraction gives the days before the month: for April, (153 * 1 + 2) / 5 =
  // 31.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. The last term matters on the final day of an
  // era: 146096 becomes 145999, which gives year 399 and not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// The one form read, "2026-12-24T22:51:03Z": for each character the lowest it may be, and how far
// above that it may go (a digit 0 to 9, a separator none).
constexpr std::size_t kTextSize = 20;
constexpr std::array<unsigned char, kTextSize> kLowest = {'0', '0', '0', '0', '-', '0', '0',
                                                          '-', '0', '0', 'T', '0', '0', ':',
                                                          '0', '0', ':', '0', '0', 'Z'};
constexpr std::array<unsigned char, kTextSize> kRange = {9, 9, 9, 9, 0, 9, 9, 0, 9, 9,
                                                         0, 9, 9, 0, 9, 9, 0, 9, 9, 0};

// Whether `text` has the form: one pass alike for every character, which the compiler turns into a
// few vector instructions, since a record of millions of lines is read through here.
bool HasForm(std::string_view text) {
  if (text.size() != kTextSize) {
    return false;
  }
  unsigned char out = 0;
  for (std::size_t i = 0; i < kTextSize; ++i) {
    const auto above = static_cast<unsigned char>(static_cast<unsigned char>(text[i]) - kLowest[i]);
    out |= above > kRange[i] ? 1 : 0;
  }
  return out == 0;
}

unsigned Number(std::string_view text, std::size_t from, std::size_t count) {
  unsigned value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return value;
}

bool IsLeapYear(unsigned year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr std::array<unsigned char, 12> kMonthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

unsigned DaysInMonth(unsigned year, unsigned month) {
  return month == 2 && IsLeapYear(year) ? 29 : kMonthDays[month - 1];
}

}  // namespace

std::string UtcText(std::int64_t seconds) {
  std::int64_t days = seconds / kDaySeconds;
  std::int64_t rest = seconds % kDaySeconds;
  // Times before 1970 leave a negative rest, so a day is borrowed: -1 becomes day -1 with 86399
  // seconds, or 23:59:59 on 1969-12-31.
  if (rest < 0) {
    rest += kDaySeconds;
    --days;
  }
  const Civil date = CivilFromDays(days);
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ",
                static_cast<long long>(date.year), date.month, date.day,
                static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                static_cast<long long>(rest % 60));
  return text.data();
}

std::int64_t UtcTextSeconds(std::string_view text) {
  if (!HasForm(text)) {
    return kNotUtcText;
  }
  const unsigned year = Number(text, 0, 4);
  const unsigned month = Number(text, 5, 2);
  const unsigned day = Number(text, 8, 2);
  const unsigned hour = Number(text, 11, 2);
  const unsigned minute = Number(text, 14, 2);
  const unsigned second = Number(text, 17, 2);
  // Checked by the calendar's rules rather than written back and compared: a record of millions
  // of lines is read about as fast as the disk gives it.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59) {
    return kNotUtcText;
  }
  return DaysFromCivil(year, month, day) * kDaySeconds + hour * 3600 + minute * 60 + second;
}

}  // namespace duo
