// The table rearranged for a phone held upright: which screen cell each grid cell shows, and
// where the grid's bands stand in the picture.
#include "web/upright_view.h"

#include <cmath>

#include "play/row.h"
#include "table/banner.h"
#include "table/card_face.h"
#include "table/table_screen.h"

namespace duo::web {

namespace {

using raster::kCellHeight;
using raster::kCellWidth;

constexpr int kRowOfFour = 4;
// A place in the grid: its card and a blank column on each side.
constexpr int kPlacePitch = kCardWidth + 2;
constexpr int kPlacesColumns = kRowOfFour * kPlacePitch;
// A place's rows: its card, the row under it and its number.
constexpr int kPlaceRows = kPlaceNumberRow - kCardTopRow + 1;
// The question's and the messages' rows: those between the place numbers and the credit line,
// as wide as half the screen, which holds every one of them.
constexpr int kQuestionFirstRow = kPlaceNumberRow + 1;
constexpr int kQuestionRows = kCreditRow - kQuestionFirstRow;
constexpr int kQuestionColumns = kScreenColumns / 2;

// The grid's rows of each band, a blank row between them.
constexpr int kCountGridRow = 1;
constexpr int kFirstPlacesGridRow = kCountGridRow + 2;
constexpr int kSecondPlacesGridRow = kFirstPlacesGridRow + kPlaceRows + 1;
constexpr int kQuestionGridRow = kSecondPlacesGridRow + kPlaceRows + 1;
static_assert(kQuestionGridRow + kQuestionRows - 1 <= kScreenRows);

constexpr raster::PixelRect Band(int gridRow, int rows, int columns) {
  return {0, (gridRow - 1) * kCellHeight, columns * kCellWidth, rows * kCellHeight};
}

constexpr std::array<raster::PixelRect, kUprightBands> kBands = {
    Band(kCountGridRow, 1, kLongestCountLine),
    Band(kFirstPlacesGridRow, kPlaceRows, kPlacesColumns),
    Band(kSecondPlacesGridRow, kPlaceRows, kPlacesColumns),
    Band(kQuestionGridRow, kQuestionRows, kQuestionColumns)};

// The screen cell a grid cell of a row of four places shows, the first place's number `first`.
raster::CellPlace PlaceCell(int firstPlace, int rowInPlaces, int column) {
  const int place = (column - 1) / kPlacePitch;
  const int within = (column - 1) % kPlacePitch - 1;
  if (place >= kRowOfFour || within < 0 || within >= kCardWidth) {
    return {0, 0};
  }
  return {kCardTopRow + rowInPlaces, SlotColumn(firstPlace + place) + within};
}

}  // namespace

const std::array<raster::PixelRect, kUprightBands>& UprightBands() {
  return kBands;
}

bool ShowsTable(const Screen& screen) {
  for (std::size_t i = 0; i < kTableCredit.size(); ++i) {
    const Cell& cell = screen.At(kCreditRow, kBannerColumn + static_cast<int>(i));
    if (cell.code != static_cast<std::uint8_t>(kTableCredit[i])) {
      return false;
    }
  }
  return true;
}

raster::CellPlace ScreenCellOfGrid(int row, int column) {
  if (row == kCountGridRow && column <= kLongestCountLine) {
    return {kCountRow, column};
  }
  if (row >= kFirstPlacesGridRow && row < kFirstPlacesGridRow + kPlaceRows) {
    return PlaceCell(1, row - kFirstPlacesGridRow, column);
  }
  if (row >= kSecondPlacesGridRow && row < kSecondPlacesGridRow + kPlaceRows) {
    return PlaceCell(1 + kRowOfFour, row - kSecondPlacesGridRow, column);
  }
  if (row >= kQuestionGridRow && row < kQuestionGridRow + kQuestionRows &&
      column <= kQuestionColumns) {
    return {kQuestionFirstRow + row - kQuestionGridRow, column};
  }
  return {0, 0};
}

raster::CellPlace GridCellOfScreen(int row, int column) {
  for (int gridRow = 1; gridRow <= kScreenRows; ++gridRow) {
    for (int gridColumn = 1; gridColumn <= kScreenColumns; ++gridColumn) {
      if (ScreenCellOfGrid(gridRow, gridColumn) == raster::CellPlace{row, column}) {
        return {gridRow, gridColumn};
      }
    }
  }
  return {0, 0};
}

Screen ArrangeUpright(const Screen& screen) {
  Screen grid;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const raster::CellPlace from = ScreenCellOfGrid(row, column);
      if (from.row != 0) {
        grid.At(row, column) = screen.At(from.row, from.column);
      }
    }
  }
  // The cursor is the page's to draw, over the cell it stands on.
  grid.cursorVisible = false;
  return grid;
}

UprightPlaces PlaceUpright(int width) {
  UprightPlaces places;
  // A gap of half a row of the places' cells.
  const int gap = static_cast<int>(std::lround(0.5 * kCellHeight * width / kBands[1].width));
  int top = 0;
  for (int band = 0; band < kUprightBands; ++band) {
    const raster::PixelRect& source = kBands[static_cast<std::size_t>(band)];
    places.top[static_cast<std::size_t>(band)] = top;
    places.height[static_cast<std::size_t>(band)] =
        static_cast<int>(std::lround(static_cast<double>(source.height) * width / source.width));
    top += places.height[static_cast<std::size_t>(band)] + (band + 1 < kUprightBands ? gap : 0);
  }
  places.total = top;
  return places;
}

}  // namespace duo::web
