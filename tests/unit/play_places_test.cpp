// The place a cell of the table belongs to, against the table as it is drawn: each card's face
// and its place number, cell for cell, and no other cell of the screen.
#include "play/places.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "play/row.h"
#include "support/fakes.h"
#include "table/card_face.h"
#include "table/table_screen.h"

namespace duo {
namespace {

TEST(Places, ACardsFaceAndItsNumberAreItsPlaceAndNothingElseIsAny) {
  test::Rig rig;
  rig.console.ClearScreen();
  DrawTableScreen(rig.console);
  std::map<std::pair<int, int>, int> drawn;  // each cell a card's drawing changed, and its number
  for (int place = 1; place <= kSlots; ++place) {
    const Screen before = rig.console.View();
    DrawCard(rig.console, kCardTopRow, SlotColumn(place), "5", 5, 0);
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        const Cell was = before.At(row, column);
        const Cell now = rig.console.View().At(row, column);
        if (was.code != now.code || was.background != now.background) {
          drawn[{row, column}] = place;
        }
        if (now.code == '0' + place && row == kPlaceNumberRow) {
          drawn[{row, column}] = place;
        }
      }
    }
  }
  ASSERT_EQ(drawn.size(), 8u * (kCardWidth * kCardHeight + 1));
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const auto found = drawn.find({row, column});
      const std::optional<int> expected =
          found == drawn.end() ? std::nullopt : std::optional<int>(found->second);
      EXPECT_EQ(PlaceAtCell(row, column), expected) << "row " << row << ", column " << column;
    }
  }
}

}  // namespace
}  // namespace duo
