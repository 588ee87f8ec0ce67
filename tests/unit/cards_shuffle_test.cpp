/*
 * Pins the shuffle to exact numbers, from time of day to seed, from seed to draws, and from draws
 * to the order of the deck. The random state is carried in 24 bits, of which seeding replaces the
 * upper 16 and keeps the low byte. That byte is how one shuffle influences the next, while passing
 * a deal number to ShuffleDeck fixes the result whatever the clock says.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "cards/deck.h"
#include "cards/random.h"
#include "support/fakes.h"

namespace duo::cards {
namespace {

TEST(Shuffle, WorkedExampleAtHalfPastTwelveThirtyFourFiftySix) {
  test::FakeClock clock;
  clock.timeOfDay = {12, 34, 56, 50};
  // 12 * 3600 + 34 * 60 + 56 = 45296 seconds, and 50 hundredths add the half.
  EXPECT_EQ(TimeOfDay(clock), 45296.5f);

  RandomState random;
  SeedRandom(random, 45296.5f);
  EXPECT_EQ(random.bits, 0x5EF600u);
  const float r1 = NextRandom(random);
  EXPECT_EQ(random.bits, 0xFEBCC3u);
  // The draw is the new state divided by 2 to the 24th, which puts it below 1.
  EXPECT_EQ(r1, 0xFEBCC3 / 16777216.0f);
  NextRandom(random);
  EXPECT_EQ(random.bits, 0xA2347Au);
  NextRandom(random);
  EXPECT_EQ(random.bits, 0x5F6955u);

  Deck deck;
  InitDeck(deck);
  // A new state, since the one above has already been drawn from; ShuffleDeck does its own seeding
  // from the clock.
  RandomState fresh;
  ShuffleDeck(deck, fresh, clock);
  const std::vector<int> top(deck.cards.begin(), deck.cards.begin() + 10);
  EXPECT_EQ(top, (std::vector<int>{52, 28, 16, 14, 44, 3, 15, 40, 8, 24}));
  EXPECT_EQ(fresh.bits, 0xA72174u);
}

TEST(Shuffle, TakesExactlyFiftyTwoDrawsAndKeepsAPermutation) {
  test::FakeClock clock;
  clock.timeOfDay = {7, 5, 3, 9};
  RandomState random;
  random.bits = 0x1234AB;
  Deck deck;
  deck.cards.fill(-7);  // InitDeck must not depend on what was there
  InitDeck(deck);
  ShuffleDeck(deck, random, clock);

  // A second state follows the same path by hand: same start, same seeding, then one draw for each
  // card. An extra or missing draw in ShuffleDeck would leave the two states apart.
  RandomState expected;
  expected.bits = 0x1234AB;
  SeedRandom(expected, TimeOfDay(clock));
  for (int i = 0; i < kDeckSize; ++i) {
    NextRandom(expected);
  }
  EXPECT_EQ(random.bits, expected.bits);

  // Sorted, the deck must equal 1 to 52, which rules out lost and doubled cards.
  std::vector<int> sorted(deck.cards.begin(), deck.cards.end());
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> pack(kDeckSize);
  std::iota(pack.begin(), pack.end(), 1);
  EXPECT_EQ(sorted, pack);
}

TEST(Shuffle, SeedReplacesTheMiddleBitsAndKeepsTheLowByte) {
  RandomState random;
  random.bits = 0xFFFF74;
  SeedRandom(random, 0.0f);  // midnight
  // Midnight seeds with zero, so only the old low byte 0x74 remains.
  EXPECT_EQ(random.bits, 0x000074u);
  SeedRandom(random, 45296.5f);
  // The same time gave 0x5EF600 from a fresh state; here the low byte 0x74 survives two seedings.
  EXPECT_EQ(random.bits, 0x5EF674u);
}

TEST(Shuffle, LowByteLeftByTheLastShuffleChangesTheNextDeal) {
  test::FakeClock clock;
  RandomState first;  // program start: low byte 0
  RandomState carried;
  // The state in which the worked example's shuffle ends. Both decks below are shuffled at the
  // same clock time, so the low byte alone separates them.
  carried.bits = 0xA72174;
  Deck a;
  Deck b;
  InitDeck(a);
  InitDeck(b);
  ShuffleDeck(a, first, clock);
  ShuffleDeck(b, carried, clock);
  EXPECT_NE(a.cards, b.cards);
}

// A deal number is the state right after the first seeding of a run; the low byte is 0 then.
TEST(DealNumbers, TimesOfDayGiveTheirDealNumbers) {
  struct Case {
    duo::TimeOfDay time;
    std::uint32_t deal;
  };
  // With a low byte of 0, these deal numbers are all multiples of 256; 12:34:56.50 gives 6223360,
  // which is 0x5EF600.
  const Case cases[] = {
      {{0, 0, 0, 0}, 0},           {{0, 0, 1, 5}, 15940608},  {{7, 5, 3, 9}, 10951936},
      {{12, 34, 56, 50}, 6223360}, {{18, 0, 0, 0}, 15003392}, {{23, 59, 59, 99}, 5704192},
  };
  for (const Case& c : cases) {
    test::FakeClock clock;
    clock.timeOfDay = c.time;
    RandomState random;
    SeedRandom(random, TimeOfDay(clock));
    EXPECT_EQ(random.bits, c.deal) << c.time.hours << ":" << c.time.minutes << ":" << c.time.seconds
                                   << "." << c.time.hundredths;
  }
}

TEST(DealNumbers, ADealNumberFixesTheDeck) {
  struct Case {
    std::uint32_t deal;
    std::vector<int> top;
  };
  // Numbers such as 42 and 1234567 are not multiples of 256, so no first seeding by the clock
  // yields them, yet they must work as deals. 0 and 16777215 are the ends of the 24-bit range.
  const Case cases[] = {
      {0, {40, 48, 9, 51, 43, 28, 11, 20}},
      {42, {40, 36, 35, 48, 13, 7, 1, 6}},
      {1234567, {12, 23, 3, 19, 40, 30, 31, 46}},
      {6223360, {52, 28, 16, 14, 44, 3, 15, 40}},  // the worked example: KS, 2C, 3D, ...
      {16777215, {1, 6, 50, 48, 11, 13, 9, 7}},
  };
  for (const Case& c : cases) {
    test::FakeClock clock;
    RandomState random;
    Deck deck;
    InitDeck(deck);
    // The clock stays at its default for every case, so the differing decks come from the deal
    // number alone.
    EXPECT_EQ(ShuffleDeck(deck, random, clock, c.deal), c.deal);
    EXPECT_EQ(std::vector<int>(deck.cards.begin(), deck.cards.begin() + 8), c.top) << c.deal;
  }
}

TEST(Shuffle, TimeOfDayCountsHundredthsSinceMidnight) {
  test::FakeClock clock;
  clock.timeOfDay = {0, 0, 0, 0};
  EXPECT_EQ(TimeOfDay(clock), 0.0f);
  clock.timeOfDay = {23, 59, 59, 99};
  EXPECT_EQ(TimeOfDay(clock), 86399.99f);
  clock.timeOfDay = {0, 0, 1, 5};
  EXPECT_EQ(TimeOfDay(clock), 1.05f);
}

}  // namespace
}  // namespace duo::cards
