#pragma once

#include <array>

#include "console/screen.h"
#include "raster/raster.h"
#include "raster/scaling.h"

namespace duo::web {

// The table for a phone held upright: the table screen's own cells, rearranged by the table's
// layout into a grid (a Screen used as one): the count line on top, the eight places in two
// rows of four, each card's cells with its place number under it, and the rows of the question
// and the messages below. Each band of the grid is scaled to the picture's width on its own,
// so that each is as large as the width allows; only where the cells stand changes.

inline constexpr int kUprightBands = 4;

// The bands of the grid, top to bottom, as pixels of a Canvas that draws the grid.
const std::array<raster::PixelRect, kUprightBands>& UprightBands();

// Whether `screen` shows the table (its credit line stands), which alone is rearranged.
bool ShowsTable(const Screen& screen);

// The grid of the table on `screen`.
Screen ArrangeUpright(const Screen& screen);

// The screen cell shown in cell (row, column) of the grid; row 0 where it shows none.
raster::CellPlace ScreenCellOfGrid(int row, int column);
// The grid cell that shows screen cell (row, column); row 0 where none does.
raster::CellPlace GridCellOfScreen(int row, int column);

// Where the bands stand in a picture `width` device pixels wide: the top and the height of
// each, with a gap between them; and the picture's height.
struct UprightPlaces {
  std::array<int, kUprightBands> top{};
  std::array<int, kUprightBands> height{};
  int total = 0;
};
UprightPlaces PlaceUpright(int width);

}  // namespace duo::web
