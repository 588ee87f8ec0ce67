#pragma once

#include <string_view>

#include "console/console.h"

namespace duo {

// The rows of the table screen that stay for the whole game: the count of cards left, the
// place numbers under the cards, and the credit line with the banner below it.
inline constexpr int kCountRow = 3;
inline constexpr int kPlaceNumberRow = 11;
inline constexpr int kCreditRow = 18;
// The count line's length with a two-digit count, its longest.
inline constexpr int kLongestCountLine = 41;

// Column of a place's number (1 to 8) on its row: the digit, after the number's sign blank.
constexpr int PlaceNumberColumn(int place) {
  return 3 + 10 * (place - 1);
}

// Leading blanks centre its words over the banner (columns 15 to 66).
inline constexpr std::string_view kTableCredit = "          Pair the cards and clear the row";

// The parts that stay for the whole game: place numbers, credit line, banner.
void DrawTableScreen(Console& console);
// Rewrites row 3 with the count of playable cards not yet dealt.
void ShowRemainingCards(Console& console, float remaining);

}  // namespace duo
