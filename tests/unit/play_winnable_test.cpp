#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flow/program.h"
#include "play/pair_claim.h"
#include "play/winnable.h"
#include "support/game_rig.h"

namespace duo {
namespace {

using Values = std::array<int, kPlayableCardCount>;

int CardsOnTable(const Row& row) {
  int cards = 0;
  while (cards < kSlots && row.At(cards + 1).occupied != 0) {
    ++cards;
  }
  return cards;
}

// Every sequence of answers, tried one after another on the game's own Row and CheckPair: the
// answers at the prompts of the first winning sequence, or nothing. No memory of rows seen.
bool BruteForce(const Values& values, std::size_t next, Row row, std::vector<int>& answers) {
  if (next == values.size()) {
    return row.At(1).occupied == 0;
  }
  const int cards = CardsOnTable(row);
  if (cards == kSlots) {
    return false;  // over the edge
  }
  row.At(cards + 1) = {1, static_cast<float>(values[next])};
  if (cards + 1 == 1) {
    return BruteForce(values, next + 1, row, answers);
  }
  const int claim = cards + 1;
  if (CheckPair(row, claim) == PairCheck::Accepted) {
    Row claimed = row;
    claimed.At(claim - 1).occupied = 0;
    claimed.At(claim).occupied = 0;
    answers.push_back(claim);
    if (BruteForce(values, next + 1, claimed, answers)) {
      return true;
    }
    answers.pop_back();
  }
  answers.push_back(0);
  if (BruteForce(values, next + 1, row, answers)) {
    return true;
  }
  answers.pop_back();
  return false;
}

std::optional<std::vector<int>> WinningAnswers(const Values& values) {
  std::vector<int> answers;
  if (BruteForce(values, 0, Row{}, answers)) {
    return answers;
  }
  return std::nullopt;
}

// Deal numbers from all over the range, low, high and in between.
std::vector<std::uint32_t> ManyDeals() {
  std::vector<std::uint32_t> deals;
  for (std::uint32_t deal = 0; deal < 300; ++deal) {
    deals.push_back(deal);
    deals.push_back(kLargestDeal - deal);
  }
  std::uint32_t spread = 12345;
  for (int i = 0; i < 1400; ++i) {
    spread = (spread * 1103515245u + 12345u) % (kLargestDeal + 1);
    deals.push_back(spread);
  }
  return deals;
}

TEST(Winnable, AgreesWithEveryChoiceTriedOverManyDeals) {
  int winnable = 0;
  int unwinnable = 0;
  for (std::uint32_t deal : ManyDeals()) {
    const bool expected = WinningAnswers(DealtValues(deal)).has_value();
    ASSERT_EQ(DealWinnable(deal), expected) << "deal " << deal;
    (expected ? winnable : unwinnable) += 1;
  }
  // Both answers come up often, so neither a constant nor a near miss passes.
  EXPECT_GT(winnable, 100);
  EXPECT_GT(unwinnable, 100);
}

// The values derived from the deal number are the cards the game deals: the winning answers
// found on them win the real game of that deal, played through the Console, for the first few
// winnable deals.
TEST(Winnable, WinnableDealsAreWonByTheAnswersFoundForThem) {
  int played = 0;
  for (std::uint32_t deal = 0; played < 5; ++deal) {
    const std::optional<std::vector<int>> answers = WinningAnswers(DealtValues(deal));
    if (!answers) {
      continue;
    }
    ++played;
    test::GameRig rig;
    rig.keyboard.TypeLine("n");
    for (int answer : *answers) {
      rig.keyboard.TypeLine(answer == 0 ? "" : std::to_string(answer));
    }
    rig.keyboard.TypeLine("n");
    DealLog log;
    EXPECT_EQ(RunProgram(rig.console, rig.clock, deal, log), 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].result, DealResult::Won) << "deal " << deal;
    EXPECT_TRUE(rig.keyboard.Exhausted()) << "deal " << deal;
  }
  // The deal of 12:34:56.50, won by a player who claims every even pair (the whole-run test).
  EXPECT_TRUE(DealWinnable(6223360));
}

}  // namespace
}  // namespace duo
