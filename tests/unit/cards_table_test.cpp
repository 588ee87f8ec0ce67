/*
 * Checks how a card number from 1 to 52 leads to a name, and from there to a record with the
 * card's value, rank, suit and ink. Rank names must be loaded first, because both the naming and
 * the record lookup take them as input. Loading advances a position kept by the caller, which has
 * to be set back to zero before the list can be read again.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cards/card_table.h"
#include "cards/rank_names.h"

namespace duo::cards {
namespace {

RankNames Loaded() {
  RankNames names;
  std::size_t position = 0;
  LoadRankNames(names, position);
  return names;
}

TEST(RankNames, LoadsThirteenSingleLettersAndNeedsTheListRewound) {
  RankNames names;
  std::size_t position = 0;
  LoadRankNames(names, position);
  const std::string expected = "A23456789TJQK";
  for (int rank = 1; rank <= kRanks; ++rank) {
    EXPECT_EQ(names.At(rank), std::string(1, expected[rank - 1])) << rank;
  }

  RankNames again;
  LoadRankNames(again, position);  // not rewound: the list is used up
  EXPECT_EQ(again.At(1), "");
  position = 0;
  LoadRankNames(again, position);
  EXPECT_EQ(again.names, names.names);
}

TEST(CardNames, FollowSuitThenRankOfTheCardNumber) {
  const RankNames names = Loaded();
  // The cases sit on the suit borders, where an error of one would show: 13 is still a heart, 14
  // is the first diamond. Ten is written T, which keeps every name at two characters.
  const std::pair<int, const char*> cases[] = {
      {1, "AH"},  {9, "9H"},  {10, "TH"}, {11, "JH"}, {13, "KH"}, {14, "AD"},
      {26, "KD"}, {27, "AC"}, {39, "KC"}, {40, "AS"}, {52, "KS"},
  };
  for (auto [number, name] : cases) {
    EXPECT_EQ(NameCard(number, names), name) << number;
  }
  std::set<std::string> all;
  for (int n = 1; n <= 52; ++n) {
    all.insert(NameCard(n, names));
  }
  // A set drops repeats, so 52 entries prove that no two cards share a name.
  EXPECT_EQ(all.size(), 52u);
}

TEST(CardRecords, PictureCardsHaveNoneAndEveryOtherCardItsOwn) {
  const RankNames names = Loaded();
  // Jack, queen and king of each suit: 11 to 13, then the same shifted by 13, 26 and 39.
  const std::set<int> pictures = {11, 12, 13, 24, 25, 26, 37, 38, 39, 50, 51, 52};
  for (int n = 1; n <= 52; ++n) {
    const auto record = FindCardRecord(n, names);
    if (pictures.contains(n)) {
      EXPECT_FALSE(record) << n;
      continue;
    }
    // Stops the test before an empty result is dereferenced below.
    ASSERT_TRUE(record) << n;
    ASSERT_EQ(record->size(), 7u);
    EXPECT_EQ(record->substr(0, 2), NameCard(n, names));
    const CardFields fields = SplitCardRecord(*record);
    const int rank = (n - 1) % 13 + 1;
    // Suit codes run from 3 to 6 in pack order: card 27 gives 26 / 13 + 3 = 5, and its rank is 26
    // % 13 + 1 = 1.
    const int suit = (n - 1) / 13 + 3;
    EXPECT_EQ(fields.value, static_cast<float>(rank)) << *record;
    EXPECT_EQ(fields.rank, record->substr(0, 1));
    EXPECT_EQ(fields.suit, static_cast<float>(suit)) << *record;
    // Suits 3 and 4, hearts and diamonds, have ink 4; clubs and spades have ink 0.
    EXPECT_EQ(fields.ink, suit <= 4 ? 4.0f : 0.0f) << *record;
  }
  EXPECT_EQ(*FindCardRecord(1, names), "AHA3401");
  EXPECT_EQ(*FindCardRecord(10, names), "THT3410");
  EXPECT_EQ(*FindCardRecord(27, names), "ACA5001");
  EXPECT_EQ(*FindCardRecord(49, names), "TST6010");
}

TEST(CardRecords, SplitIntoValueRankSuitAndInk) {
  // The seven characters divide as TD, T, 4, 4, 10: name, rank, suit, ink and a two-digit value.
  // An ace therefore ends in 01, which must read as 1.
  const CardFields ten = SplitCardRecord("TDT4410");
  EXPECT_EQ(ten.value, 10.0f);
  EXPECT_EQ(ten.rank, "T");
  EXPECT_EQ(ten.suit, 4.0f);
  EXPECT_EQ(ten.ink, 4.0f);
  const CardFields ace = SplitCardRecord("ACA5001");
  EXPECT_EQ(ace.value, 1.0f);
  EXPECT_EQ(ace.rank, "A");
  EXPECT_EQ(ace.suit, 5.0f);
  EXPECT_EQ(ace.ink, 0.0f);
}

}  // namespace
}  // namespace duo::cards
