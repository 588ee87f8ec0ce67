#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "cards/random.h"
#include "flow/program.h"
#include "play/deal_choice.h"
#include "play/winnable.h"
#include "support/fakes.h"

namespace duo {
namespace {

TEST(DealOfTheDay, DaysAndTheirDates) {
  struct Case {
    std::int64_t seconds;
    std::int64_t day;
    const char* date;
  };
  const Case cases[] = {
      {0, 0, "1970-01-01"},
      {86399, 0, "1970-01-01"},
      {86400, 1, "1970-01-02"},
      {-1, -1, "1969-12-31"},  // before 1970 a day still starts at midnight
      {-86400, -1, "1969-12-31"},
      {-86401, -2, "1969-12-30"},
      {20821 * kSecondsPerDay + 43200, 20821, "2027-01-03"},
      {11016 * kSecondsPerDay, 11016, "2000-02-29"},
      {47541 * kSecondsPerDay, 47541, "2100-03-01"},  // 2100 is no leap year
      {-25509 * kSecondsPerDay, -25509, "1900-02-28"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DayOf(c.seconds), c.day) << c.seconds;
    EXPECT_EQ(DayText(c.day), c.date) << c.day;
  }
}

// The inverse of an odd number modulo 2^24, by Newton's steps.
std::uint32_t Inverse(std::uint32_t odd) {
  std::uint32_t inverse = odd;
  for (int step = 0; step < 5; ++step) {
    inverse *= 2 - odd * inverse;
  }
  return inverse % cards::kRandomModulus;
}

// The day whose count starts just above the last winnable deal, so that it must wrap to 0.
std::int64_t DayThatWraps() {
  std::uint32_t lastWinnable = kLargestDeal;
  while (!DealWinnable(lastWinnable)) {
    --lastWinnable;
  }
  EXPECT_LT(lastWinnable, kLargestDeal) << "the last deal is winnable: no day wraps";
  const std::uint32_t start = lastWinnable + 1;
  return static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(start) * Inverse(2654435761u % cards::kRandomModulus)) %
      cards::kRandomModulus);
}

// The deal of each day is the first winnable one counting up from the day's start, checked deal
// by deal with the search, on days around a wrap past 16777215 and around 2027-01-03.
TEST(DealOfTheDay, TheFirstWinnableDealFromTheDaysStart) {
  const std::int64_t wraps = DayThatWraps();
  EXPECT_LT(DealOfTheDay(wraps), DayStart(wraps)) << "day " << wraps << " wraps past 16777215";
  for (std::int64_t day : {wraps - 1, wraps, wraps + 1, std::int64_t{0}, std::int64_t{20820},
                           std::int64_t{20821}, std::int64_t{20822}, std::int64_t{-3}}) {
    SCOPED_TRACE(day);
    const std::int64_t modulus = cards::kRandomModulus;
    const auto dayModulo = static_cast<std::uint64_t>((day % modulus + modulus) % modulus);
    const auto start = static_cast<std::uint32_t>(dayModulo * 2654435761u % modulus);
    EXPECT_EQ(DayStart(day), start);
    const std::uint32_t deal = DealOfTheDay(day);
    EXPECT_TRUE(DealWinnable(deal));
    for (std::uint32_t passed = start; passed != deal; passed = (passed + 1) % (kLargestDeal + 1)) {
      ASSERT_FALSE(DealWinnable(passed)) << passed << " was passed over";
    }
  }
  // The same number the page deals on that day (tests/web).
  EXPECT_EQ(DealOfTheDay(20821), 15493319u);
  EXPECT_NE(DealOfTheDay(20821), DealOfTheDay(20822));
}

// Every game passed to the ninth card, over the edge; `games` of them.
std::string PassedGames(int games) {
  std::string keys = "n\r";
  for (int game = 1; game <= games; ++game) {
    keys += std::string(7, '\r') + (game < games ? "y\r" : "n\r");
  }
  return keys;
}

DealLog PlayRun(const DealPlan& plan, int games, TimeOfDay time = {12, 34, 56, 50}) {
  test::Rig rig;
  rig.clock.timeOfDay = time;  // a clock that stands still for the whole run
  rig.keyboard.Type(PassedGames(games));
  DealLog log;
  EXPECT_EQ(RunProgram(rig.console, rig.clock, plan, log), 0);
  EXPECT_EQ(log.size(), static_cast<std::size_t>(games));
  return log;
}

TEST(DealOfTheDay, TheFirstGameOfADailyRunAndNoOther) {
  const DealLog today = PlayRun({.dayOfDeal = 20821}, 2);
  const DealLog again = PlayRun({.dayOfDeal = 20821}, 1, {7, 5, 3, 9});
  const DealLog tomorrow = PlayRun({.dayOfDeal = 20822, .winnableOnly = true}, 2);
  EXPECT_EQ(today[0].deal, DealOfTheDay(20821));
  EXPECT_EQ(again[0].deal, today[0].deal);
  EXPECT_EQ(tomorrow[0].deal, DealOfTheDay(20822));
  EXPECT_TRUE(DealLine(today[0]).starts_with(
      "deal 15493319: lost over the edge (the deal of 2027-01-03; it could have been won: "))
      << DealLine(today[0]);
  EXPECT_EQ(today[1].dayOfDeal, std::nullopt);
  EXPECT_EQ(DealLine(today[1]).find("the deal of"), std::string::npos);
  EXPECT_TRUE(DealWinnable(tomorrow[1].deal));
}

// With the clock standing still the seeds repeat, and the deals that cannot be won among them are
// passed over by the random source's next numbers, never by waiting for the clock.
TEST(WinnableOnly, EveryDealCanBeWonAndRunsDiffer) {
  std::set<std::uint32_t> deals;
  for (TimeOfDay time :
       {TimeOfDay{12, 34, 56, 50}, TimeOfDay{7, 5, 3, 9}, TimeOfDay{23, 0, 0, 1}}) {
    for (const DealRecord& game : PlayRun({.winnableOnly = true}, 5, time)) {
      EXPECT_TRUE(DealWinnable(game.deal)) << game.deal;
      deals.insert(game.deal);
    }
  }
  EXPECT_GT(deals.size(), 5u) << "runs at other times deal other games";

  // A time of day whose own deal cannot be won: the next winnable one of the random source is
  // played in its place.
  for (int second = 0;; ++second) {
    ASSERT_LT(second, 60) << "no unwinnable seed found";
    const TimeOfDay time{9, 0, second, 0};
    const std::uint32_t seeded = PlayRun({}, 1, time)[0].deal;
    if (DealWinnable(seeded)) {
      continue;
    }
    cards::RandomState random{seeded};
    while (!DealWinnable(random.bits)) {
      cards::NextRandom(random);
    }
    EXPECT_EQ(PlayRun({.winnableOnly = true}, 1, time)[0].deal, random.bits);
    break;
  }
}

TEST(WinnableOnly, ADealAskedForComesFirstAsGiven) {
  ASSERT_FALSE(DealWinnable(7));
  const DealLog log = PlayRun({.firstDeal = 7, .winnableOnly = true}, 3);
  EXPECT_EQ(log[0].deal, 7u);
  EXPECT_TRUE(DealWinnable(log[1].deal));
  EXPECT_TRUE(DealWinnable(log[2].deal));
}

}  // namespace
}  // namespace duo
