#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "console/screen.h"
#include "raster/raster.h"

namespace duo::raster {

// The picture of the screen last drawn; drawing a new screen redraws only the cells whose look
// changed (their character, colours, or the cursor on them).
class Canvas {
 public:
  // The band of pixel rows [first, end) that changed, empty when nothing did; within it, the
  // changed cells lie in the pixel columns [left, right).
  struct Rows {
    int first = 0;
    int end = 0;
    int left = 0;
    int right = kImageWidth;
    bool Empty() const { return first >= end; }
  };

  Canvas();
  Rows Draw(const Screen& screen, bool cursorLit);
  std::span<const std::uint8_t> Pixels() const { return rgba_; }

 private:
  bool LooksDifferent(const Screen& screen, bool cursorLit, int row, int column) const;

  Screen shown_;
  bool lit_ = false;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace duo::raster
