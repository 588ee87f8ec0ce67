#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "console/screen.h"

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

// What the window must show of `screen` at width x height device pixels: the rasterized cells,
// scaled by the rasterizer (past a 4K screen's size, held at that size and enlarged) and placed
// (4:3, centred) as the window does it, black around.
Picture ExpectedPicture(const Screen& screen, bool cursorLit, int width, int height);

// Where two pictures of one size differ: the cells (row, column from 1) whose pixels do, each
// once, top to bottom; a pixel of the black around the picture counts as cell (0, 0).
std::vector<std::pair<int, int>> DifferingCells(const Picture& shown, const Picture& expected);

}  // namespace duo::e2e
