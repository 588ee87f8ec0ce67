/*
 * Plays single games through DealCards on arranged decks and checks screen, tones, table and
 * logged result together. Each test puts known cards on top of the deck, types the answers in
 * advance and runs until the game ends or the input does. The endings covered are a ninth card, a
 * cleared table and cards left over; FinishCard is also called on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/deal.h"
#include "support/game_rig.h"

namespace duo {
namespace {

using test::CardOf;
using test::TextAt;

// Twenty pairs of equal values (hence even sums): the whole game can be cleared by claiming
// place 2 after every second card.
std::vector<int> EvenPairsDeck() {
  // Each rank gives two pairs, such as 1 + 1 = 2, so ten ranks make forty cards. Claiming each
  // pair at once empties the table, which is why the next pair again ends at place 2.
  std::vector<int> top;
  for (int rank = 1; rank <= 10; ++rank) {
    for (char suit : {'H', 'D', 'C', 'S'}) {
      top.push_back(CardOf(rank, suit));
    }
  }
  return top;
}

class Deal : public ::testing::Test {
 protected:
  void SetUp() override { rig.console.ClearScreen(); }
  const Screen& View() { return rig.console.View(); }
  std::vector<int> Clicks() {
    std::vector<int> clicks;
    // The end-of-game tones run between 50 and 1200, so filtering on 12500 leaves just the clicks
    // of cards being laid down.
    for (int f : rig.ToneFrequencies()) {
      if (f == 12500) {
        clicks.push_back(f);
      }
    }
    return clicks;
  }
  test::GameRig rig;
};

TEST_F(Deal, PictureCardsArePassedOverAndTheFirstCardGetsNoPrompt) {
  rig.ArrangeDeck({CardOf(11, 'H'), CardOf(12, 'S'), CardOf(13, 'D'), CardOf(1, 'C'),
                   CardOf(11, 'C'), CardOf(7, 'D')});
  std::string rowThreeAtPrompt;
  rig.keyboard.beforeKey = [&] { rowThreeAtPrompt = TextAt(View(), 3, 1, 41); };
  // False means the input ran out. No line was typed, so the game stops at its very first prompt.
  EXPECT_FALSE(rig.RunUntilInputEnds([&] { DealCards(rig.game); }));

  // The first key is asked for only once the second playable card lies in Slot 2.
  EXPECT_EQ(rowThreeAtPrompt, "There are 38 cards remaining in the deck.");
  EXPECT_EQ(rig.game.values.dealtCount, 2.0f);
  EXPECT_EQ(rig.game.values.row.At(1).value, 1.0f);
  EXPECT_EQ(rig.game.values.row.At(2).value, 7.0f);
  EXPECT_EQ(View().At(5, 11), (Cell{'7', 4, 7}));
  EXPECT_EQ(rig.ToneFrequencies(), (std::vector<int>{12500, 12500}));
  EXPECT_EQ(TextAt(View(), 14, 1, 26), "EVEN PAIR (Last number) ? ");
  EXPECT_EQ(View().At(14, 1), (Cell{'E', 2, 0}));
}

TEST_F(Deal, ANinthCardGoesOverTheEdgeUndrawn) {
  rig.ArrangeDeck({1, 2, 3, 4, 5, 6, 7, 8, 9});
  for (int prompt = 0; prompt < 7; ++prompt) {
    rig.keyboard.TypeLine("");
  }
  // The outcome is written to the last record in the log, so one has to be there before dealing
  // starts.
  rig.log.push_back(DealRecord{.deal = 77});
  ASSERT_TRUE(rig.RunUntilInputEnds([&] { DealCards(rig.game); }));
  EXPECT_EQ(DealLine(rig.log.back()), "deal 77: lost over the edge");

  EXPECT_EQ(TextAt(View(), 15, 1, 26), "OVER THE EDGE -- LOSER -- ");
  EXPECT_EQ(View().At(15, 1), (Cell{'O', 5, 0}));
  // The ninth card is counted as dealt, 40 - 9 = 31, though it gets no click and no Slot.
  EXPECT_EQ(TextAt(View(), 3, 1, 12), "There are 31");
  EXPECT_EQ(Clicks().size(), 8u);
  for (int slot = 1; slot <= 8; ++slot) {
    EXPECT_EQ(rig.game.values.row.At(slot).value, static_cast<float>(slot));
  }

  const std::vector<int> all = rig.ToneFrequencies();
  const std::vector<int> sweep(all.begin() + 8, all.end());
  // From 1200 down to 200 in steps of 2 makes 1000 / 2 + 1 = 501 tones, after the eight clicks
  // skipped above.
  ASSERT_EQ(sweep.size(), 501u);
  for (std::size_t i = 0; i < sweep.size(); ++i) {
    ASSERT_EQ(sweep[i], 1200 - 2 * static_cast<int>(i));
  }
  const Tone& last = rig.speaker.tones.back();
  EXPECT_NEAR((last.end - last.start) / kTickSeconds, 0.1, 1e-6);
}

TEST_F(Deal, ClearingTheTableByTheFortiethCardWins) {
  rig.ArrangeDeck(EvenPairsDeck());
  for (int pair = 0; pair < 20; ++pair) {
    rig.keyboard.TypeLine("2");
  }
  rig.log.push_back(DealRecord{.deal = 77});
  ASSERT_TRUE(rig.RunUntilInputEnds([&] { DealCards(rig.game); }));
  EXPECT_EQ(DealLine(rig.log.back()), "deal 77: won");

  EXPECT_EQ(TextAt(View(), 15, 1, 23), "LAST CARD -- WINNER -- ");
  EXPECT_EQ(View().At(15, 1), (Cell{'L', 14, 0}));
  EXPECT_EQ(TextAt(View(), 3, 1, 12), "There are 0 ");
  // The fortieth card's answer is not wiped: the game ended first.
  EXPECT_EQ(View().At(14, 27), (Cell{'2', 2, 0}));
  EXPECT_EQ(View().At(14, 26), (Cell{' ', 2, 0}));

  const std::vector<int> all = rig.ToneFrequencies();
  // Forty clicks, then 501 tones rising from 200 to 1200 and 501 falling back, so the top tone
  // sounds twice in a row.
  ASSERT_EQ(all.size(), 40u + 1002u);
  EXPECT_EQ(Clicks().size(), 40u);
  for (int i = 0; i <= 500; ++i) {
    ASSERT_EQ(all[40 + i], 200 + 2 * i) << i;
    ASSERT_EQ(all[40 + 501 + i], 1200 - 2 * i) << i;
  }
}

TEST_F(Deal, CardsLeftAfterTheFortiethLose) {
  rig.ArrangeDeck(EvenPairsDeck());
  // Nineteen claims clear 38 cards, leaving the last two on the table for the refused claim and
  // the pass.
  for (int pair = 0; pair < 19; ++pair) {
    rig.keyboard.TypeLine("2");
  }
  rig.keyboard.TypeLine("9");  // refused, then passed: still a loss
  rig.keyboard.TypeLine("");
  rig.log.push_back(DealRecord{.deal = 77});
  ASSERT_TRUE(rig.RunUntilInputEnds([&] { DealCards(rig.game); }));
  EXPECT_EQ(DealLine(rig.log.back()), "deal 77: lost, 2 cards left");

  EXPECT_EQ(TextAt(View(), 15, 1, 22), "LAST CARD -- LOSER -- ");
  EXPECT_EQ(View().At(15, 1), (Cell{'L', 4, 0}));
  // Forty clicks and the one low tone; the beeps for the refused claim are kept in bells, not
  // here.
  ASSERT_EQ(rig.speaker.tones.size(), 41u);
  const Tone& low = rig.speaker.tones.back();
  EXPECT_EQ(low.frequency, 50);
  EXPECT_NEAR((low.end - low.start) / kTickSeconds, 25, 1e-6);
}

TEST_F(Deal, EveryCardThatDoesNotEndTheGameWipesTheAnswerField) {
  // Nothing has been dealt on this fresh rig, so the game cannot be over. The wipe covers columns
  // 26 and 27, the prompt's last space and the first character typed, and leaves its neighbours in
  // colour 7.
  EXPECT_EQ(FinishCard(rig.game), AfterCard::NextCard);
  EXPECT_EQ(View().At(14, 26), (Cell{' ', 0, 0}));
  EXPECT_EQ(View().At(14, 27), (Cell{' ', 0, 0}));
  EXPECT_EQ(View().At(14, 28), (Cell{' ', 7, 0}));
  EXPECT_EQ(View().At(14, 25), (Cell{' ', 7, 0}));
}

}  // namespace
}  // namespace duo
