#pragma once

// The deals a run chooses beyond the one asked for: the deal of the day, the same for every
// player on a day in UTC, and winnable deals only. The day and the seeded random source are the
// caller's: nothing here reads a clock.

#include <cstdint>
#include <string>

#include "cards/random.h"

namespace duo {

inline constexpr std::int64_t kSecondsPerDay = 86400;

// The day (since 1970-01-01) that `utcSeconds` (since 1970-01-01T00:00:00Z) falls on.
std::int64_t DayOf(std::int64_t utcSeconds);
// "2027-01-03", on the proleptic Gregorian calendar.
std::string DayText(std::int64_t day);

// (day x 2654435761) mod 16777216: where the search for the day's deal starts.
std::uint32_t DayStart(std::int64_t day);
// The first winnable deal counting up from DayStart, past 16777215 to 0.
std::uint32_t DealOfTheDay(std::int64_t day);

// The deal of the seeded state `random` when it can be won, else the first winnable one among
// the states the random source steps to after it (its period is every deal, so one is found);
// `random` is left at the deal returned.
std::uint32_t WinnableDealFrom(cards::RandomState& random);

}  // namespace duo
