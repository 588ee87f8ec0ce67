/*
 * Converts times to days and dates, and finds winnable deals by two searches. DealOfTheDay counts
 * up from a start computed from the day, while WinnableDealFrom follows the random source; both
 * test a candidate before moving on, so a winnable start is itself the answer.
 */
#include "play/deal_choice.h"

#include "play/deal_log.h"
#include "play/winnable.h"

namespace duo {

std::int64_t DayOf(std::int64_t utcSeconds) {
  const std::int64_t day = utcSeconds / kSecondsPerDay;
  // Division truncates toward zero, so times before 1970 need a step down: -1 second gives
  // quotient 0 and remainder -1, hence day -1.
  return utcSeconds % kSecondsPerDay < 0 ? day - 1 : day;
}

// Days to civil date by eras of 400 years, each 146097 days long.
std::string DayText(std::int64_t day) {
  const std::int64_t shifted = day + 719468;  // from 0000-03-01
  // Makes the division round down for negative days: -1 becomes -146097 / 146097 = -1, not 0.
  const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
  const std::int64_t dayOfEra = shifted - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Years run from March here, which puts the leap day last. Day 0 has dayOfYear 306, so
  // monthFromMarch is 1532 / 153 = 10, giving 1 January and the year raised by one.
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  const std::int64_t dayOfMonth = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
  const std::int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  std::string text;
  const auto digits = [&text](std::int64_t n, std::size_t width) {
    const std::string number = std::to_string(n);
    text.append(n >= 0 && number.size() < width ? width - number.size() : 0, '0');
    text += number;
  };
  digits(year, 4);
  text += '-';
  digits(month, 2);
  text += '-';
  digits(dayOfMonth, 2);
  return text;
}

std::uint32_t DayStart(std::int64_t day) {
  // Unsigned arithmetic wraps modulo 2^64, a multiple of 2^24, so a day before 1970 gives the
  // true remainder too.
  const std::uint64_t product = static_cast<std::uint64_t>(day) * 2654435761u;
  return static_cast<std::uint32_t>(product % cards::kRandomModulus);
}

std::uint32_t DealOfTheDay(std::int64_t day) {
  std::uint32_t deal = DayStart(day);
  while (!DealWinnable(deal)) {
    deal = deal == kLargestDeal ? 0 : deal + 1;
  }
  return deal;
}

std::uint32_t WinnableDealFrom(cards::RandomState& random) {
  while (!DealWinnable(random.bits)) {
    cards::NextRandom(random);
  }
  return random.bits;
}

}  // namespace duo
