#pragma once

// The terminal display's diff: what of a row must be written to bring the terminal from the
// screen it shows to the one the game wants, as few bytes as the cell writer can make of it. No
// curses in it, so that it is measured on its own (bench/hot_pieces.cpp).

#include "console/screen.h"
#include "terminal/cell_writer.h"
#include "terminal/palette.h"

namespace duo {

// Where the 80 x 25 screen stands on the terminal, and how its cells look there.
struct RowPlace {
  int top = 0;   // the terminal's row (from 0) of the screen's row 1
  int left = 0;  // the terminal's column (from 0) of the screen's column 1
  // The screen's column 80 is the terminal's last, so that an erase to the line's end may do.
  bool endsTheLine = false;
  ColourMode mode = ColourMode::None;
  bool unicode = false;
};

// How the cell looks on the terminal.
Drawn DrawnOf(const Cell& cell, const RowPlace& place);

// Writes through `writer` the cells of `row` in `wanted` that look different in `shown`, left to
// right; unchanged cells between two changed ones are written again where that is shorter than
// moving the cursor over them, and a run of blanks goes with one erase where the writer can.
void DrawRowDiff(const Screen& wanted, const Screen& shown, int row, const RowPlace& place,
                 CellWriter& writer);

// Writes the cells of `row` in `wanted` from column `from` up to `to` again where that costs
// less than moving the cursor over them.
void BridgeCells(const Screen& wanted, int row, int from, int to, const RowPlace& place,
                 CellWriter& writer);

}  // namespace duo
