/*
 * Compares one row of two screens by how its cells look on the terminal and passes the differences
 * to the cell writer. DrawRowDiff goes left to right, erasing runs of blanks or putting single
 * cells, and hands the gap before the next change to BridgeCells. Cursor costs depend on where the
 * writer already stands, so cells must go out in order.
 */
#include "terminal/row_diff.h"

#include "charset/glyphs.h"

namespace duo {

Drawn DrawnOf(const Cell& cell, const RowPlace& place) {
  return Drawn{LookOf(cell, place.mode), GlyphOf(cell.code, place.unicode)};
}

void DrawRowDiff(const Screen& wanted, const Screen& shown, int row, const RowPlace& place,
                 CellWriter& writer) {
  const int terminalRow = place.top + row - 1;
  auto changed = [&](int column) {
    const Cell& now = wanted.At(row, column);
    const Cell& before = shown.At(row, column);
    // Most cells of a row are as they were: only those that differ are looked at.
    return !(now == before) && !LooksAlike(DrawnOf(now, place), DrawnOf(before, place));
  };
  int column = 1;
  while (column <= kScreenColumns) {
    if (!changed(column)) {
      ++column;
      continue;
    }
    const Drawn cell = DrawnOf(wanted.At(row, column), place);
    int next = column + 1;
    if (cell.Blank()) {
      // The blanks of this look that follow, changed or not, can go with one erase.
      int end = column;
      // Blanks wanted in columns 78 to 80 give end = 80 and an erase of 3 cells.
      while (end < kScreenColumns && LooksAlike(DrawnOf(wanted.At(row, end + 1), place), cell)) {
        ++end;
      }
      const bool toLineEnd = end == kScreenColumns && place.endsTheLine;
      if (writer.Erase(terminalRow, place.left + column - 1, end - column + 1, cell, toLineEnd)) {
        column = end + 1;
        continue;
      }
    }
    // Also reached when the writer declines the erase; only this one cell is then written.
    writer.Put(terminalRow, place.left + column - 1, cell);
    while (next <= kScreenColumns && !changed(next)) {
      ++next;
    }
    if (next <= kScreenColumns) {
      BridgeCells(wanted, row, column + 1, next, place, writer);
    }
    column = next;
  }
}

void BridgeCells(const Screen& wanted, int row, int from, int to, const RowPlace& place,
                 CellWriter& writer) {
  const int terminalRow = place.top + row - 1;
  // The trial runs on a copy, so the real writer keeps its position and output; the first Take
  // drops inherited bytes that would inflate the count.
  CellWriter trial = writer;
  trial.Take();
  for (int column = from; column < to; ++column) {
    trial.Put(terminalRow, place.left + column - 1, DrawnOf(wanted.At(row, column), place));
  }
  if (trial.Take().size() < writer.MoveCost(terminalRow, place.left + to - 1)) {
    for (int column = from; column < to; ++column) {
      writer.Put(terminalRow, place.left + column - 1, DrawnOf(wanted.At(row, column), place));
    }
  }
}

}  // namespace duo
