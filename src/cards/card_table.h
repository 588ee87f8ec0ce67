#pragma once

// The 52 cards as the game knows them: each card's record (name, rank, suit, ink, value), read
// by number, and what the deal needs of a playable one.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "cards/rank_names.h"

namespace duo::cards {

inline constexpr int kCardTableSize = 52;

// The 52 entries: a seven-character record (name, rank character, suit code, ink colour,
// two-digit value) for a playable card, the bare name for a picture card.
const std::array<std::string_view, kCardTableSize>& CardTable();

// Rank letter then suit letter, e.g. "AH" for card number 1.
std::string NameCard(int cardNumber, const RankNames& rankNames);

// The card's record, or nothing for a jack, queen or king.
std::optional<std::string> FindCardRecord(int cardNumber, const RankNames& rankNames);

// What the deal needs of a playable card. The numbers are game numbers, hence float.
struct CardFields {
  float value = 0;   // 1 (ace) to 10
  std::string rank;  // "A", "2" to "9", "T"
  float suit = 0;    // 3 hearts, 4 diamonds, 5 clubs, 6 spades (the glyph codes)
  float ink = 0;     // 4 red, 0 black
};

CardFields SplitCardRecord(std::string_view record);

}  // namespace duo::cards
