#pragma once

// The table screen read back as words: which card stands in which place, and the count of cards
// left, from the cells alone, as a player reads them off the screen.

#include <array>
#include <optional>
#include <string>

#include "console/screen.h"
#include "play/row.h"
#include "table/table_screen.h"

namespace duo::narrator {

inline constexpr int kPlaces = kSlots;

// The card in each place (index 0 is place 1), as "six of clubs"; empty where there is none.
using Cards = std::array<std::string, kPlaces>;

// Whether the screen shows the table: the row of place numbers 1 to 8 under the cards.
bool ShowsTable(const Screen& screen);
// The rows the table's art takes (the cards, the place numbers, the banner): never read out.
bool IsArtRow(int row);
// The row that says how many cards are left in the deck.
using duo::kCountRow;

Cards CardsOn(const Screen& screen);
// The number the count row says, when it says one.
std::optional<int> CardsLeft(const Screen& screen);

// A row's text as UTF-8, blanks at both ends dropped; `columns` characters from the left.
std::string RowText(const Screen& screen, int row, int columns = kScreenColumns);

}  // namespace duo::narrator
