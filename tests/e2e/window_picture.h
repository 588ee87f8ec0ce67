#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "pane_grid.h"

namespace duo::e2e {

// A screenshot of the game's window: width x height pixels of 0xRRGGBB, rows top to bottom.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// Reads an X window dump (xwd's format) of 24 or 32 bits a pixel in a true-colour visual.
std::optional<Picture> ParseXwd(std::string_view dump);

// The cells read back from a screenshot: every cell's glyph and colours, found by sampling the
// 720 x 400 text picture where the window scales it to (its 4:3 place, centred), then matching
// the pixels against the palette and the font's glyphs.
struct ReadBack {
  PaneGrid grid;         // the glyph as its UTF-8 character, colours as palette numbers
  int underlineRow = 0;  // the cell with the cursor's underline, from 1; 0 for none
  int underlineColumn = 0;
  std::vector<std::string> problems;  // pixels no cell explains
};

// `model` breaks ties between glyphs that look the same in their colours (a blank of either
// code, a left half block against a right one in swapped colours): the model's cell wins.
ReadBack ReadCells(const Picture& picture, const Screen& model);

}  // namespace duo::e2e
