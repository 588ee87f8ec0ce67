#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "play/pair_claim.h"
#include "play/slipped_win.h"
#include "play/winnable.h"

namespace duo {
namespace {

using Values = std::array<int, kPlayableCardCount>;
using Cards = std::vector<int>;  // the values on the table, left to right

// Whether the cards from `next` on can still clear a table holding `cards`, every answer tried
// on the game's own CheckPair; remembered by the cards themselves, not their parities.
class Search {
 public:
  explicit Search(const Values& values) : values_(values) {}
  bool CanWin(std::size_t next, const Cards& cards) {
    if (next == values_.size()) {
      return cards.empty();
    }
    if (cards.size() == kSlots) {
      return false;
    }
    const auto key = std::make_pair(next, cards);
    if (auto known = seen_.find(key); known != seen_.end()) {
      return known->second;
    }
    Cards placed = cards;
    placed.push_back(values_[next]);
    bool win = CanWin(next + 1, placed);
    if (!win && Claimable(placed)) {
      win = CanWin(next + 1, Cards(placed.begin(), placed.end() - 2));
    }
    seen_[key] = win;
    return win;
  }

  static bool Claimable(const Cards& cards) {
    if (cards.size() < 2) {
      return false;
    }
    Row row;
    for (std::size_t i = 0; i < cards.size(); ++i) {
      row.At(static_cast<int>(i) + 1) = {1, static_cast<float>(cards[i])};
    }
    return CheckPair(row, static_cast<int>(cards.size())) == PairCheck::Accepted;
  }

 private:
  const Values& values_;
  std::map<std::pair<std::size_t, Cards>, bool> seen_;
};

// The answers played out on the table: the first card after whose answer the table could be
// cleared no more, and whether that answer passed; nothing when the win was never lost.
std::optional<SlippedWin> Reference(const Values& values, const std::bitset<40>& taken) {
  Search search(values);
  Cards cards;
  if (!search.CanWin(0, cards)) {
    return std::nullopt;
  }
  for (std::size_t card = 0; card < values.size(); ++card) {
    cards.push_back(values[card]);
    const bool take = taken.test(card) && Search::Claimable(cards);
    if (take) {
      cards.resize(cards.size() - 2);
    }
    if (!search.CanWin(card + 1, cards)) {
      return SlippedWin{static_cast<int>(card) + 1, !take};
    }
  }
  return std::nullopt;
}

// Answers of every kind: every pair taken, none, and patterns that pass some pairs the win needs
// and some it does not.
std::vector<std::bitset<40>> AnswerPatterns() {
  std::vector<std::bitset<40>> patterns = {std::bitset<40>().set(), std::bitset<40>()};
  std::uint64_t bits = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 12; ++i) {
    bits = bits * 6364136223846793005u + 1442695040888963407u;
    patterns.emplace_back(bits >> 8 | 0xF0F0F0F0F0u);  // mostly taken, some passed
  }
  for (std::size_t skip = 0; skip < 40; skip += 3) {
    patterns.push_back(std::bitset<40>().set().reset(skip));  // one pair passed
  }
  return patterns;
}

TEST(SlippedWin, TheFirstAnswerAfterWhichTheWinWasGoneAsEveryChoiceTriedSays) {
  int slipped = 0;
  int kept = 0;
  int winnable = 0;
  for (std::uint32_t deal = 0; winnable < 60; ++deal) {
    const Values values = DealtValues(deal);
    if (!DealWinnable(deal)) {
      EXPECT_EQ(WhereTheWinSlipped(values, std::bitset<40>().set()), std::nullopt) << deal;
      continue;
    }
    ++winnable;
    for (const std::bitset<40>& taken : AnswerPatterns()) {
      const std::optional<SlippedWin> expected = Reference(values, taken);
      const std::optional<SlippedWin> found = WhereTheWinSlipped(values, taken);
      ASSERT_EQ(found.has_value(), expected.has_value()) << deal << " " << taken;
      if (expected) {
        EXPECT_EQ(found->card, expected->card) << deal << " " << taken;
        EXPECT_EQ(found->passed, expected->passed) << deal << " " << taken;
        // A pair taken is never worse than one passed.
        EXPECT_TRUE(found->passed) << deal << " " << taken;
      }
      (expected ? slipped : kept) += 1;
    }
  }
  // Both come up often, so neither a constant nor a near miss passes.
  EXPECT_GT(slipped, 200);
  EXPECT_GT(kept, 60);
}

TEST(SlippedWin, WordsOnlyForALostGameThatCouldHaveBeenWon) {
  // Deal 4 can be won, deal 7 cannot; every pair passed loses deal 4's win at card 8.
  const std::bitset<40> none;
  struct Case {
    DealRecord record;
    std::optional<std::string> words;
  };
  const Case cases[] = {
      {{.deal = 4, .result = DealResult::LostOverTheEdge, .pairsTaken = none},
       "it could have been won: the pair at card 8 was passed"},
      {{.deal = 4, .result = DealResult::LostCardsLeft, .cardsLeft = 2, .pairsTaken = none},
       "it could have been won: the pair at card 8 was passed"},
      {{.deal = 4, .result = DealResult::NotFinished, .pairsTaken = none}, std::nullopt},
      {{.deal = 4, .result = DealResult::Won, .pairsTaken = std::bitset<40>().set()}, std::nullopt},
      {{.deal = 7, .result = DealResult::LostCardsLeft, .cardsLeft = 8}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SlippedWinWords(c.record), c.words) << DealLine(c.record);
  }
}

}  // namespace
}  // namespace duo
