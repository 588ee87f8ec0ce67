#pragma once

// A row of cards as the winnability searches see it: a claim is accepted when the last two
// values have the same parity, so only the parities of the cards matter.

#include <bit>

#include "play/row.h"

namespace duo::parity_row {

// A row as a number: a leading 1 and below it one bit per card, 1 for an odd value, the last
// card lowest. The empty row is 1; eight cards take nine bits.
using RowCode = unsigned;
inline constexpr RowCode kEmptyRow = 1;
inline constexpr int kRowCodes = 1 << (kSlots + 1);

inline int CardsIn(RowCode row) {
  return std::bit_width(row) - 1;
}

inline bool LastTwoEven(RowCode row) {
  return CardsIn(row) >= 2 && ((row ^ (row >> 1)) & 1u) == 0;
}

// The row with a card of `value` put after its last card (the caller checks there is room).
inline RowCode Placed(RowCode row, int value) {
  return (row << 1) | static_cast<RowCode>(value & 1);
}

// The row with its last two cards taken.
inline RowCode PairTaken(RowCode row) {
  return row >> 2;
}

}  // namespace duo::parity_row
