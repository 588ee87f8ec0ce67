#pragma once

// Past a 4K screen's size the window holds its picture at that size and enlarges it, nearest
// neighbour, as it shows it: here is what size it holds, and the enlargement itself, made a part
// (a band of rows) at a time so that nothing as large as the window is ever needed.

#include <cstdint>
#include <span>
#include <vector>

#include "raster/placement.h"
#include "raster/scaling.h"

namespace duo::raster {

// The size the picture is held at for `place`: `place` itself up to 3840 x 2160, else the
// largest 4:3 size within that.
PictureRect HeldPicture(const PictureRect& place);

// A held picture of heldWidth x heldHeight enlarged to width x height, each enlarged pixel the
// held pixel its centre falls on, in the 16.16 steps of SDL's scaled blit, so that a part made
// here matches what that blit gives for the whole picture, pixel for pixel.
class Enlargement {
 public:
  Enlargement(int heldWidth, int heldHeight, int width, int height);
  int Width() const { return static_cast<int>(columns_.size()); }
  int Height() const { return static_cast<int>(rows_.size()); }
  // The enlarged pixels that show the held pixels in `held`: every one of them, and no other.
  PixelRect Reach(const PixelRect& held) const;
  // Fills `band` (rect.width pixels a row, rect.height rows) with the enlarged pixels in `rect`,
  // from `pixels`, the held picture's words.
  void Fill(std::span<const std::uint32_t> pixels, const PixelRect& rect,
            std::span<std::uint32_t> band) const;

 private:
  int heldWidth_;
  std::vector<int> columns_;  // the held column each enlarged column shows
  std::vector<int> rows_;     // the held row each enlarged row shows
};

}  // namespace duo::raster
