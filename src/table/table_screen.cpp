/*
 * Draws the table's fixed parts and, apart from them, rewrites the count line in place. Each
 * function sets the colour and cursor it needs before printing and restores neither afterwards.
 */
#include "table/table_screen.h"

#include "console/number_format.h"
#include "table/banner.h"

namespace duo {
namespace {

constexpr int kPlaces = 8;
constexpr std::string_view kCountBefore = "There are";
constexpr std::string_view kCountAfter = "cards remaining in the deck.";

}  // namespace

void DrawTableScreen(Console& console) {
  console.SetColour(14, 0);
  for (int place = 1; place <= kPlaces; ++place) {
    // Place 2 has its digit in column 13, so printing starts at column 12.
    console.MoveCursor(kPlaceNumberRow, PlaceNumberColumn(place) - 1);  // its sign blank first
    console.PrintNumber(static_cast<float>(place), EndLine::Yes);
  }
  console.SetColour(2, 0);
  console.MoveCursor(kCreditRow, kBannerColumn);
  console.PrintText(kTableCredit, EndLine::Yes);
  for (int row = 1; row <= kBannerRows; ++row) {
    console.MoveCursor(kCreditRow + row, kBannerColumn);
    console.PrintText(BannerRows()[row - 1], EndLine::Yes);
  }
}

void ShowRemainingCards(Console& console, float remaining) {
  console.MoveCursor(kCountRow, 1);
  console.SetColour(5, 0);
  console.PrintText(kCountBefore, EndLine::No);
  console.PrintNumber(remaining, EndLine::No);
  console.PrintText(kCountAfter, EndLine::Yes);
  // The wipe starts in the right column only if FormatNumber's text is as long as what PrintNumber
  // writes.
  const auto length =
      static_cast<int>(kCountBefore.size() + FormatNumber(remaining).size() + kCountAfter.size());
  // A shorter line than the longest must not leave the old full stop behind.
  if (length < kLongestCountLine) {
    console.MoveCursor(kCountRow, length + 1);
    console.SetColour(0, 0);
    console.PrintBlanks(kLongestCountLine - length);
  }
}

}  // namespace duo
