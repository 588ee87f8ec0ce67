/*
 * Paints text cells as RGBA pixels. RenderCell looks up the colours and glyph of a cell, widens
 * each glyph row to nine bits and writes them out from the left, with the cursor's underline
 * replacing the lowest rows. RenderScreen repeats this for the whole screen, while a caller that
 * tracks changes can call RenderCell alone. CursorOn decides where the cursor shows, so drawing
 * and change detection agree.
 */
#include "raster/raster.h"

#include <algorithm>
#include <array>

#include "raster/font_table.h"

namespace duo::raster {
namespace {

// The VGA text palette: the low intensity colours at two thirds, brown with its green halved,
// the bright ones with a third added to every channel.
constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
constexpr std::uint8_t kFirstRepeating = 0xC0;
constexpr std::uint8_t kLastRepeating = 0xDF;
constexpr int kForegroundMask = 15;
// Backgrounds keep three bits, so colour 14 is painted as 6.
constexpr int kBackgroundMask = 7;
constexpr unsigned kFullRow = 0x1FF;

struct Rgba {
  std::uint8_t r, g, b;
};

Rgba ColourOf(int colour) {
  const std::uint32_t rgb = PaletteRgb(colour);
  // The casts keep the low eight bits: 0xAA5500 shifted by 8 is 0xAA55, which leaves 0x55 for
  // green.
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
          static_cast<std::uint8_t>(rgb)};
}

void Put(std::uint8_t* pixel, const Rgba& colour) {
  pixel[0] = colour.r;
  pixel[1] = colour.g;
  pixel[2] = colour.b;
  pixel[3] = 255;
}

// The nine pixels of one pixel row of a cell: bit 8 the leftmost.
unsigned RowBits(std::uint8_t glyphRow, bool repeat) {
  // Glyph row 0x81 becomes 0x102, its ninth pixel blank, or 0x103 when the eighth pixel is
  // repeated.
  return (static_cast<unsigned>(glyphRow) << 1) | (repeat ? (glyphRow & 1U) : 0U);
}

}  // namespace

std::uint32_t PaletteRgb(int colour) {
  // The mask keeps the index inside the table for any number, so 17 gives colour 1.
  return kPalette[static_cast<std::size_t>(colour & kForegroundMask)];
}

std::span<const std::uint8_t, 16> GlyphRows(std::uint8_t code) {
  return std::span<const std::uint8_t, 16>(kFontTable.data() + code * kGlyphRows, kGlyphRows);
}

bool RepeatsEighthColumn(std::uint8_t code) {
  return code >= kFirstRepeating && code <= kLastRepeating;
}

CellPlace CursorCell(const Screen& screen) {
  // Clamping both coordinates keeps the cursor on a real cell even when its stored position lies
  // outside the screen.
  return {std::clamp(screen.cursorRow, 1, kScreenRows),
          std::clamp(screen.cursorColumn, 1, kScreenColumns)};
}

bool CursorOn(const Screen& screen, bool cursorLit, int row, int column) {
  return cursorLit && screen.cursorVisible && CursorCell(screen) == CellPlace{row, column};
}

void RenderCell(const Screen& screen, int row, int column, bool cursorLit,
                std::span<std::uint8_t> rgba) {
  const Cell& cell = screen.At(row, column);
  const Rgba ink = ColourOf(cell.foreground & kForegroundMask);
  const Rgba paper = ColourOf(cell.background & kBackgroundMask);
  const bool cursorHere = CursorOn(screen, cursorLit, row, column);
  const Rgba cursorInk = ColourOf(screen.cursorForeground & kForegroundMask);
  const bool repeat = RepeatsEighthColumn(cell.code);
  const auto glyph = GlyphRows(cell.code);
  const std::size_t left = static_cast<std::size_t>((column - 1) * kCellWidth);
  for (int y = 0; y < kCellHeight; ++y) {
    const bool underline = cursorHere && y >= kCursorTop;
    // Under the cursor all nine bits are set, so the glyph's own pixels in those rows are hidden
    // until the cell is drawn without the cursor.
    const unsigned bits = underline ? kFullRow : RowBits(glyph[y], repeat);
    const Rgba& lit = underline ? cursorInk : ink;
    const std::size_t line = static_cast<std::size_t>((row - 1) * kCellHeight + y);
    std::uint8_t* pixel = rgba.data() + (line * kImageWidth + left) * 4;
    for (int x = 0; x < kCellWidth; ++x, pixel += 4) {
      // At x = 0 the shift is 8, which picks the leftmost bit; at x = 8 it is 0.
      Put(pixel, ((bits >> (kCellWidth - 1 - x)) & 1U) != 0 ? lit : paper);
    }
  }
}

void RenderScreen(const Screen& screen, bool cursorLit, std::span<std::uint8_t> rgba) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      RenderCell(screen, row, column, cursorLit, rgba);
    }
  }
}

}  // namespace duo::raster
