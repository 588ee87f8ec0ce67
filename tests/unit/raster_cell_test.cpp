#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "raster/raster.h"

namespace duo {
namespace {

using raster::kCellHeight;
using raster::kCellWidth;
using raster::kImageBytes;
using raster::kImageWidth;

// Glyphs as the console font (VGA16 of console-setup) holds them, copied from its bitmap: the
// embedded table must be that font's, looked up by each code's code page 437 character.
// Those bitmaps are the font's (u_vga16.bdf, Copyright (C) 2000, 2001 Dmitry Bolkhovityanov,
// under its X11-style licence, in doc/copyright).
constexpr std::array<std::uint8_t, 16> kLetterA = {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                                                   0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00};
constexpr std::array<std::uint8_t, 16> kLetterT = {0x00, 0x00, 0x7E, 0x7E, 0x5A, 0x18, 0x18, 0x18,
                                                   0x18, 0x18, 0x18, 0x3C, 0x00, 0x00, 0x00, 0x00};
constexpr std::array<std::uint8_t, 16> kLetterI = {0x00, 0x00, 0x3C, 0x18, 0x18, 0x18, 0x18, 0x18,
                                                   0x18, 0x18, 0x18, 0x3C, 0x00, 0x00, 0x00, 0x00};
constexpr std::array<std::uint8_t, 16> kHeart = {0x00, 0x00, 0x00, 0x00, 0x6C, 0xFE, 0xFE, 0xFE,
                                                 0xFE, 0x7C, 0x38, 0x10, 0x00, 0x00, 0x00, 0x00};
constexpr std::array<std::uint8_t, 16> kSpade = {0x00, 0x00, 0x00, 0x18, 0x3C, 0x7E, 0xFF, 0xFF,
                                                 0x7E, 0x18, 0x18, 0x3C, 0x00, 0x00, 0x00, 0x00};
constexpr std::array<std::uint8_t, 16> kLeftHalf = {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0,
                                                    0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0};
constexpr std::array<std::uint8_t, 16> kRightHalf = {
    0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F};
constexpr std::array<std::uint8_t, 16> kHorizontalLine = {0, 0, 0, 0, 0, 0, 0, 0xFF,
                                                          0, 0, 0, 0, 0, 0, 0, 0};

// Packs the three colour bytes as 0xRRGGBB, the form PaletteRgb returns, so the two compare
// directly. The alpha check does not stop the test, since a function that returns a value cannot
// use ASSERT.
std::uint32_t PixelAt(const std::vector<std::uint8_t>& rgba, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * kImageWidth + x) * 4;
  EXPECT_EQ(rgba[at + 3], 255) << "alpha at " << x << ", " << y;
  return (std::uint32_t{rgba[at]} << 16) | (std::uint32_t{rgba[at + 1]} << 8) | rgba[at + 2];
}

// Every pixel of cell (row, column) is the foreground where the glyph (with its ninth column)
// has a bit, the background elsewhere.
void ExpectCell(const std::vector<std::uint8_t>& rgba, int row, int column,
                const std::array<std::uint8_t, 16>& glyph, bool ninthRepeats, const Cell& cell) {
  const std::uint32_t ink = raster::PaletteRgb(cell.foreground);
  const std::uint32_t paper = raster::PaletteRgb(cell.background);
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      // The highest bit is the leftmost pixel: x 0 reads bit 7 and x 7 reads bit 0. The ninth
      // pixel, x 8, has no bit of its own, so it reads bit 0 again or gets -1 for background.
      const int bit = x < 8 ? 7 - x : (ninthRepeats ? 0 : -1);
      // The test for -1 has to come first, because shifting by a negative count is undefined.
      const bool set = bit >= 0 && ((glyph[y] >> bit) & 1) != 0;
      // Rows and columns count from 1 and pixels from 0: cell (7, 40) starts at x 39 * 9 = 351 and
      // y 6 * 16 = 96.
      const int px = (column - 1) * kCellWidth + x;
      const int py = (row - 1) * kCellHeight + y;
      // A mismatch leaves this helper at once, so a wrong cell gives one failure instead of up to
      // 144, but the calling test goes on with its next cell.
      ASSERT_EQ(PixelAt(rgba, px, py), set ? ink : paper)
          << "code " << int{cell.code} << " pixel " << x << ", " << y;
    }
  }
}

TEST(RasterPalette, HoldsTheSixteenTextColours) {
  const std::array<std::uint32_t, 16> want = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(raster::PaletteRgb(colour), want[colour]) << "colour " << colour;
  }
}

TEST(RasterFont, HasTheGlyphsOfTheConsoleFont) {
  const std::vector<std::pair<std::uint8_t, std::array<std::uint8_t, 16>>> cases = {
      {'A', kLetterA},   {'T', kLetterT},        {3, kHeart}, {6, kSpade}, {221, kLeftHalf},
      {222, kRightHalf}, {196, kHorizontalLine}, {' ', {}},
  };
  for (const auto& [code, rows] : cases) {
    const auto got = raster::GlyphRows(code);
    // The length compared is that of the table's rows, so they must not number more than the 16
    // held here.
    EXPECT_TRUE(std::equal(got.begin(), got.end(), rows.begin())) << "code " << int{code};
  }
  // Every code the game writes draws something (the blank aside).
  for (int code : {3, 4, 5, 6, 221, 222}) {
    const auto rows = raster::GlyphRows(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r != 0; }));
  }
  // The range starts at '!' because the space just before it is rightly empty.
  for (int code = '!'; code <= '~'; ++code) {
    const auto rows = raster::GlyphRows(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r != 0; }))
        << "code " << code;
  }
}

// The wanted ninth column is stated by hand for each case rather than derived from the code, so a
// change to the renderer's rule for which characters repeat shows up as a failure.
struct CellCase {
  Cell cell;
  std::array<std::uint8_t, 16> glyph;
  bool ninthRepeats;
};

// Each colour pair the game shows, on a character, a suit, a half block and a blank; the block
// and line characters carry their eighth column into the ninth, the others leave it background.
TEST(RasterCell, DrawsTheGlyphInItsColoursWithTheNinthColumn) {
  const std::vector<CellCase> cases = {
      {{'A', 5, 0}, kLetterA, false}, {{'T', 4, 7}, kLetterT, false},
      {{3, 4, 7}, kHeart, false},     {{6, 0, 7}, kSpade, false},
      {{221, 1, 7}, kLeftHalf, true}, {{222, 1, 7}, kRightHalf, true},
      {{'I', 2, 0}, kLetterI, false}, {{'A', 14, 0}, kLetterA, false},
      {{'A', 4, 0}, kLetterA, false}, {{'T', 7, 0}, kLetterT, false},
      {{' ', 0, 0}, {}, false},       {{196, 14, 1}, kHorizontalLine, true},
  };
  for (const CellCase& c : cases) {
    Screen screen;
    screen.At(7, 40) = c.cell;
    std::vector<std::uint8_t> rgba(kImageBytes);
    // The cursor is passed as unlit, so no underline can mix with the glyph being compared.
    raster::RenderCell(screen, 7, 40, false, rgba);
    ExpectCell(rgba, 7, 40, c.glyph, c.ninthRepeats, c.cell);
    // Nothing outside the cell is touched.
    EXPECT_EQ(rgba[0], 0);
    // The last byte is an alpha value, which drawing sets to 255 even for black, so zero here
    // shows that the far corner was not painted at all.
    EXPECT_EQ(rgba[rgba.size() - 1], 0);
  }
}

// Background 15 has to come out as colour 7, eight lower, as if only its low three bits counted.
// The blank has no ink at the pixel read, so what shows there is the background.
TEST(RasterCell, BackgroundTakesOnlyTheEightDarkColours) {
  Screen screen;
  screen.At(1, 1) = Cell{' ', 7, 15};
  std::vector<std::uint8_t> rgba(kImageBytes);
  raster::RenderCell(screen, 1, 1, false, rgba);
  EXPECT_EQ(PixelAt(rgba, 0, 0), raster::PaletteRgb(7));
}

// The column stored in the screen and the one drawn can differ: kPastLastColumn is still drawn in
// column 80, the same cell as a cursor stored at 80.
struct CursorCase {
  int cursorColumn;
  bool visible;
  bool lit;
  int drawnColumn;  // 0: no cursor drawn
};

// The underline covers the bottom two pixel rows of the cursor's cell, all nine columns, in the
// typed characters' colour; the glyph above it and every other cell stay as they are.
TEST(RasterCursor, IsAnUnderlineOnTheBottomTwoRowsOnlyWhileShownAndLit) {
  const std::vector<CursorCase> cases = {
      {27, true, true, 27}, {27, true, false, 0}, {27, false, true, 0},
      {1, true, true, 1},   {80, true, true, 80}, {kPastLastColumn, true, true, 80},
  };
  // The whole row holds the same letter in colour 2 while the cursor uses 14, so an underline in a
  // wrong column, or drawn in the cell's own colour, cannot go unnoticed.
  const Cell cell{'A', 2, 0};
  const std::uint32_t cursorInk = raster::PaletteRgb(14);
  for (const CursorCase& c : cases) {
    Screen screen;
    for (int column = 1; column <= kScreenColumns; ++column) {
      screen.At(14, column) = cell;
    }
    screen.cursorRow = 14;
    screen.cursorColumn = c.cursorColumn;
    screen.cursorVisible = c.visible;
    screen.cursorForeground = 14;
    std::vector<std::uint8_t> rgba(kImageBytes);
    raster::RenderScreen(screen, c.lit, rgba);
    for (int column = 1; column <= kScreenColumns; ++column) {
      SCOPED_TRACE("cursor at " + std::to_string(c.cursorColumn) + ", column " +
                   std::to_string(column));
      // Columns start at 1, so a drawnColumn of 0 matches none and all 80 cells are checked as
      // plain letters.
      if (column != c.drawnColumn) {
        ExpectCell(rgba, 14, column, kLetterA, false, cell);
        continue;
      }
      for (int y = 0; y < kCellHeight; ++y) {
        for (int x = 0; x < kCellWidth; ++x) {
          const bool glyphBit = x < 8 && ((kLetterA[y] >> (7 - x)) & 1) != 0;
          // The cursor test comes before the glyph test because the underline replaces whatever
          // the glyph has in those rows, and it reaches the ninth column, which this letter leaves
          // as background.
          const std::uint32_t want = y >= raster::kCursorTop ? cursorInk
                                     : glyphBit              ? raster::PaletteRgb(2)
                                                             : raster::PaletteRgb(0);
          ASSERT_EQ(PixelAt(rgba, (column - 1) * kCellWidth + x, 13 * kCellHeight + y), want)
              << "pixel " << x << ", " << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace duo
