#include "raster/canvas.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace duo::raster {

Canvas::Canvas() : rgba_(static_cast<std::size_t>(kImageBytes)) {
  // A blank screen is its cells' paper throughout (a space has no ink, and no cursor is lit):
  // one pixel of it copied over the rest in doubling blocks, a few large copies. Drawing it cell
  // by cell, or a loop over its pixels in the browser's first, plain code for the function,
  // showed in the web page's start, which makes its pictures.
  const std::uint32_t paper = PaletteRgb(Cell{}.background);
  const std::array<std::uint8_t, 4> pixel = {static_cast<std::uint8_t>(paper >> 16),
                                             static_cast<std::uint8_t>(paper >> 8),
                                             static_cast<std::uint8_t>(paper), 255};
  const std::size_t size = rgba_.size();
  std::uint8_t* rgba = rgba_.data();
  std::memcpy(rgba, pixel.data(), pixel.size());
  for (std::size_t done = pixel.size(); done < size; done *= 2) {
    std::memcpy(rgba + done, rgba, std::min(done, size - done));
  }
}

bool Canvas::LooksDifferent(const Screen& screen, bool cursorLit, int row, int column) const {
  // A moved cursor changes this answer for both its old and its new cell, so the old underline is
  // painted over.
  const bool before = CursorOn(shown_, lit_, row, column);
  const bool after = CursorOn(screen, cursorLit, row, column);
  return screen.At(row, column) != shown_.At(row, column) || before != after ||
         (after && screen.cursorForeground != shown_.cursorForeground);
}

Canvas::Rows Canvas::Draw(const Screen& screen, bool cursorLit) {
  // The limits start outside the screen, so lastRow stays 0 if no cell changed.
  int firstRow = kScreenRows + 1;
  int lastRow = 0;
  int firstColumn = kScreenColumns + 1;
  int lastColumn = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (LooksDifferent(screen, cursorLit, row, column)) {
        RenderCell(screen, row, column, cursorLit, rgba_);
        firstRow = std::min(firstRow, row);
        lastRow = std::max(lastRow, row);
        firstColumn = std::min(firstColumn, column);
        lastColumn = std::max(lastColumn, column);
      }
    }
  }
  shown_ = screen;
  lit_ = cursorLit;
  if (lastRow == 0) {
    return {};
  }
  // A single change at row 2, column 3 gives pixel rows 16 to 32 and columns 18 to 27, ends
  // excluded.
  return {(firstRow - 1) * kCellHeight, lastRow * kCellHeight, (firstColumn - 1) * kCellWidth,
          lastColumn * kCellWidth};
}

}  // namespace duo::raster
