#include <gtest/gtest.h>

#include "play/deal_log.h"

namespace duo {
namespace {

TEST(DealLog, LinesNameTheDealAndHowItEnded) {
  struct Case {
    DealRecord record;
    const char* line;
  };
  const Case cases[] = {
      {{42, DealResult::LostCardsLeft, 6}, "deal 42: lost, 6 cards left"},
      // Every pair passed: the win slips away at the first pair its answers needed.
      {{3, DealResult::LostCardsLeft, 1},
       "deal 3: lost, 1 card left (it could have been won: the pair at card 8 was passed)"},
      {{4, DealResult::LostOverTheEdge, 8},
       "deal 4: lost over the edge (it could have been won: the pair at card 8 was passed)"},
      {{5, DealResult::NotFinished, 0}, "deal 5: not finished"},  // winnable, but not lost
      {{7, DealResult::LostCardsLeft, 2}, "deal 7: lost, 2 cards left"},
      {{1234567, DealResult::Won, 0}, "deal 1234567: won"},
      {{7654321, DealResult::LostOverTheEdge, 8}, "deal 7654321: lost over the edge"},
      {{99, DealResult::NotFinished, 0}, "deal 99: not finished"},
      {{0, DealResult::Won, 0}, "deal 0: won"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DealLine(c.record), c.line);
  }
  // The deal of the day says its date, and joins the slipped win after it in one parenthesis.
  DealRecord daily{.deal = 1234567, .result = DealResult::Won, .dayOfDeal = 20821};
  EXPECT_EQ(DealLine(daily), "deal 1234567: won (the deal of 2027-01-03)");
  daily = {.deal = 4, .result = DealResult::LostCardsLeft, .cardsLeft = 4, .dayOfDeal = 20821};
  EXPECT_EQ(DealLine(daily),
            "deal 4: lost, 4 cards left (the deal of 2027-01-03; it could have been won: the pair "
            "at card 8 was passed)");
  EXPECT_EQ(DayShareLine(daily), "DUO-DROP 2027-01-03: lost, 4 cards left");
  daily.result = DealResult::NotFinished;
  EXPECT_EQ(DealLine(daily), "deal 4: not finished (the deal of 2027-01-03)");
  EXPECT_EQ(DayShareLine(daily), std::nullopt) << "a game not finished is not shared";
  EXPECT_EQ(DayShareLine({.deal = 4, .result = DealResult::Won}), std::nullopt);
  EXPECT_EQ(DealTitle(42), "DUO-DROP - deal 42");
  EXPECT_EQ(DealTitle(16777215), "DUO-DROP - deal 16777215");
}

}  // namespace
}  // namespace duo
