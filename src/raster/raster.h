#pragma once

// The rasterizer: the screen's cells in, an RGBA picture out, as a VGA text mode draws them. For
// the fronts that draw pixels (the window and the page); it knows no device.

#include <cstdint>
#include <span>

#include "console/screen.h"

namespace duo::raster {

// The game's text screen as a VGA text mode shows it: 80 x 25 cells of 9 x 16 pixels.
inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;
inline constexpr int kImageWidth = 720;   // 80 cells
inline constexpr int kImageHeight = 400;  // 25 cells
inline constexpr int kImageBytes = kImageWidth * kImageHeight * 4;
// The underline cursor covers the cell's bottom two pixel rows, as a text screen's default one.
inline constexpr int kCursorTop = 14;
// It blinks as a VGA text screen's: 8 frames lit and 8 dark at 70 Hz; this is each half, in
// seconds.
inline constexpr double kCursorBlinkHalfPeriod = 8.0 / 70.0;

// 0xRRGGBB of text colour 0-15, the exact values of the 16-colour text palette.
std::uint32_t PaletteRgb(int colour);
// The 8 x 16 glyph of a character code: 16 rows, top first, bit 7 the leftmost pixel.
std::span<const std::uint8_t, 16> GlyphRows(std::uint8_t code);
// Whether the ninth pixel column of a cell repeats the eighth: the line-drawing and block
// characters 0xC0-0xDF, so that their strokes join from one cell to the next.
bool RepeatsEighthColumn(std::uint8_t code);

// Draws the cell (row, column from 1) of `screen` into `rgba` (kImageWidth * kImageHeight * 4
// bytes, pixel rows top to bottom, bytes R, G, B, A with A = 255); the underline cursor is drawn in
// the cursor's cell when `cursorLit` and screen.cursorVisible, in screen.cursorForeground (the
// typed characters' colour: the cell under the cursor is mostly a blank in black on black). A
// cursor past column 80 is drawn in column 80, where the terminal front places it too.
void RenderCell(const Screen& screen, int row, int column, bool cursorLit,
                std::span<std::uint8_t> rgba);
void RenderScreen(const Screen& screen, bool cursorLit, std::span<std::uint8_t> rgba);

// The cell the cursor is drawn in: (row, column) from 1.
struct CellPlace {
  int row = 1;
  int column = 1;
  friend bool operator==(const CellPlace&, const CellPlace&) = default;
};
CellPlace CursorCell(const Screen& screen);
// Whether the underline cursor is drawn in the cell (row, column).
bool CursorOn(const Screen& screen, bool cursorLit, int row, int column);

}  // namespace duo::raster
