#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "play/deal.h"
#include "play/pair_claim.h"
#include "support/game_rig.h"

namespace duo {
namespace {

using test::AreaIs;
using test::CardOf;
using test::TextAt;

// Hearts of the given values, one card each, dealt first.
std::vector<int> Hearts(const std::vector<int>& values) {
  std::vector<int> cards;
  for (int value : values) {
    cards.push_back(CardOf(value, 'H'));
  }
  return cards;
}

// Deals `values` with a pass after every card but the last, answers the last card's prompt with
// the `claims`, and stops at the next question.
void DealAndClaim(test::GameRig& rig, const std::vector<int>& values,
                  const std::vector<std::string>& claims) {
  rig.console.ClearScreen();
  rig.ArrangeDeck(Hearts(values));
  for (std::size_t card = 2; card < values.size(); ++card) {
    rig.keyboard.TypeLine("");
  }
  for (const std::string& claim : claims) {
    rig.keyboard.TypeLine(claim);
  }
  ASSERT_FALSE(rig.RunUntilInputEnds([&] { DealCards(rig.game); }));
}

int CardsOnTable(const test::GameRig& rig) {
  int cards = 0;
  for (const Slot& slot : rig.game.values.row.slots) {
    cards += slot.occupied != 0 ? 1 : 0;
  }
  return cards;
}

TEST(PairClaim, PassesSilentlyAndDealsTheNextCard) {
  // The last two: the Console's own "Redo from start" on the message line goes with the answer.
  const std::vector<std::vector<std::string>> passes = {
      {""}, {"0"}, {"1"}, {"-3"}, {"2.5"}, {"1000"}, {"5000"}, {"1e9"}, {"x", ""}, {"2,", "0"},
  };
  for (const auto& pass : passes) {
    SCOPED_TRACE(pass.front());
    test::GameRig rig;
    DealAndClaim(rig, {1, 3}, pass);  // 1 + 3 is even, but the player passes
    EXPECT_TRUE(rig.speaker.bells.empty());
    EXPECT_EQ(CardsOnTable(rig), 3);
    EXPECT_EQ(TextAt(rig.View(), 16, 1, 20), std::string(20, ' '));
  }
}

TEST(PairClaim, APlaceBeyondEightIsNamedBackWithASixWideWipe) {
  const std::pair<const char*, const char*> cases[] = {
      {"9", "WE DON'T HAVE A  9 "},
      {"10", "WE DON'T HAVE A  10 "},
      {"8.5", "WE DON'T HAVE A  8.5 "},
      {"999", "WE DON'T HAVE A  999 "},
  };
  for (auto [claim, message] : cases) {
    SCOPED_TRACE(claim);
    test::GameRig fresh;
    DealAndClaim(fresh, {1, 3}, {claim});

    ASSERT_EQ(fresh.speaker.bells.size(), 5u);
    const Screen& seen = fresh.speaker.screensAtBell.front();
    const std::string text = message;
    EXPECT_EQ(TextAt(seen, 16, 1, static_cast<int>(text.size())), text);
    EXPECT_EQ(seen.At(16, 1), (Cell{'W', 4, 0}));
    EXPECT_TRUE(AreaIs(seen, 14, 26, 14, 31, Cell{' ', 0, 0}));
    EXPECT_EQ(seen.At(14, 32), (Cell{' ', 7, 0}));
    for (const Screen& screen : fresh.speaker.screensAtBell) {
      EXPECT_EQ(TextAt(screen, 16, 1, 2), "WE");  // the message stays through all five beeps
    }
    // Afterwards the message line is blank again, the table unchanged, the prompt asked again.
    EXPECT_TRUE(AreaIs(fresh.console.View(), 16, 1, 16, 20, Cell{' ', 0, 0}));
    EXPECT_EQ(fresh.game.values.row.At(1).occupied, 1.0f);
    EXPECT_EQ(fresh.game.values.row.At(2).occupied, 1.0f);
    EXPECT_EQ(fresh.game.values.row.At(3).occupied, 0.0f);
  }
}

TEST(PairClaim, ALongFractionLeavesNoDigitsOnTheMessageLine) {
  test::GameRig rig;
  DealAndClaim(rig, {1, 3}, {"123.4567"});
  ASSERT_FALSE(rig.speaker.screensAtBell.empty());
  EXPECT_EQ(TextAt(rig.speaker.screensAtBell.front(), 16, 1, 26), "WE DON'T HAVE A  123.4567 ");
  EXPECT_EQ(TextAt(rig.View(), 16, 1, 30), std::string(30, ' '));
}

TEST(PairClaim, OnlyTheLastCardCanBeNamedAndItsPairMustBeEven) {
  struct Case {
    std::vector<int> values;
    const char* claim;
    const char* message;  // nullptr: accepted
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5}, "5", "NOT AN EVEN PAIR"},
      {{1, 2, 3, 4, 5}, "4", "NOT LAST TWO CARDS"},
      {{1, 2, 3, 4, 5}, "2", "NOT LAST TWO CARDS"},
      {{1, 2, 3, 4, 5}, "6", "NOT LAST TWO CARDS"},
      {{1, 2, 3, 4, 5}, "8", "NOT LAST TWO CARDS"},
      {{1, 2, 3, 4, 5, 6, 7, 9}, "7", "NOT LAST TWO CARDS"},
      {{1, 2, 3, 4, 5, 6, 7, 8}, "8", "NOT AN EVEN PAIR"},
      {{3, 4}, "2", "NOT AN EVEN PAIR"},
      {{1, 10}, "2", "NOT AN EVEN PAIR"},
      {{3, 5}, "2", nullptr},
      {{10, 2}, "2", nullptr},
      {{1, 2, 3, 4, 5, 6, 7, 9}, "8", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.claim) + " with " + std::to_string(c.values.size()) + " cards");
    test::GameRig rig;
    DealAndClaim(rig, c.values, {c.claim});
    const int cards = static_cast<int>(c.values.size());
    if (c.message == nullptr) {
      EXPECT_TRUE(rig.speaker.bells.empty());
      // The pair is gone; cards were dealt up to the next prompt (two, if the table was empty).
      EXPECT_EQ(CardsOnTable(rig), std::max(cards - 1, 2));
      EXPECT_EQ(rig.game.values.dealtCount, static_cast<float>(cards + (cards == 2 ? 2 : 1)));
      continue;
    }
    ASSERT_EQ(rig.speaker.bells.size(), 5u);
    const Screen& seen = rig.speaker.screensAtBell.front();
    const std::string message = c.message;
    EXPECT_EQ(TextAt(seen, 16, 1, static_cast<int>(message.size()) + 1), message + " ");
    EXPECT_EQ(seen.At(16, 1), (Cell{'N', 4, 0}));
    EXPECT_TRUE(AreaIs(seen, 14, 26, 14, 27, Cell{' ', 0, 0}));
    EXPECT_EQ(seen.At(14, 28), (Cell{' ', 7, 0}));
    EXPECT_EQ(CardsOnTable(rig), cards);
  }
}

TEST(PairClaim, ARemovalBlanksThePairAndTheNextCardComesBeforeAnyPrompt) {
  // 1 and 3 stay (an even pair), 2 and 4 are removed with claim 4; the next card from the
  // pack (the five of hearts) is dealt into Slot 3 before anything is asked.
  test::GameRig rig;
  DealAndClaim(rig, {1, 3, 2, 4}, {"4"});
  EXPECT_EQ(CardsOnTable(rig), 3);
  EXPECT_EQ(rig.game.values.row.At(3).value, 5.0f);
  EXPECT_EQ(rig.game.values.row.At(4).value, 4.0f);  // the removed card's value stays
  EXPECT_TRUE(AreaIs(rig.View(), 5, 27, 9, 37, Cell{' ', 0, 0}));
  EXPECT_EQ(rig.View().At(5, 21), (Cell{'5', 4, 7}));
  EXPECT_TRUE(rig.speaker.bells.empty());
}

TEST(PairClaim, RefusalsChangeNothingAndACorrectClaimStillWorks) {
  test::GameRig rig;
  DealAndClaim(rig, {3, 5}, {"9", "3", "2"});
  EXPECT_EQ(rig.speaker.bells.size(), 10u);
  // The pair went; the ace and the two of hearts followed into Slots 1 and 2.
  EXPECT_EQ(rig.game.values.dealtCount, 4.0f);
  EXPECT_EQ(CardsOnTable(rig), 2);
  EXPECT_EQ(rig.game.values.row.At(1).value, 1.0f);
}

TEST(CheckPair, NamesTheLastCardEvenForAFullRow) {
  Row row;
  for (int slot = 1; slot <= 8; ++slot) {
    row.At(slot) = Slot{1, 2};
  }
  EXPECT_EQ(CheckPair(row, 8), PairCheck::Accepted);
  EXPECT_EQ(CheckPair(row, 7), PairCheck::NotLastTwo);
  row.At(8).occupied = 0;  // emptied Slots keep their values, which must not be read
  row.At(8).value = 9;
  EXPECT_EQ(CheckPair(row, 8), PairCheck::NotLastTwo);
  EXPECT_EQ(CheckPair(row, 7), PairCheck::Accepted);
}

}  // namespace
}  // namespace duo
