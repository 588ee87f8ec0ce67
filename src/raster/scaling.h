#pragma once

// The picture scaled to the size it is shown at, sharp: a whole-number nearest-neighbour
// enlargement to the smallest multiple at least as large as the target, then a linear reduction
// to the target that gives each device pixel the colours of the enlarged pixels it covers, in
// proportion to the area. Every picture pixel then covers the same area of the device, so that
// every glyph stroke comes out equally wide; only the device pixels a picture pixel's edge crosses
// are blended, so the picture stays as sharp as the device allows. Where the target is a
// whole multiple of the picture, the enlargement is the whole scaling.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "raster/raster.h"

namespace duo::raster {

// A rectangle of pixels: [x, x + width) x [y, y + height).
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The whole-number factor of the first step along an axis: the smallest multiple of `source`
// at least as large as `target` (1 when the target is smaller than the source); for a front that
// takes the two steps on a device of its own (a canvas, a GPU).
int WholeFactor(int source, int target);

// How one axis of `source` pixels maps onto `target` pixels. Target pixel t takes the source
// pixels from First(t) on, with the weights Weights(t), which add up to `source`.
class AxisScale {
 public:
  AxisScale(int source, int target);
  int Source() const { return source_; }
  int Target() const { return target_; }
  int First(int t) const { return first_[static_cast<std::size_t>(t)]; }
  std::span<const int> Weights(int t) const;
  // The target pixels [first, end) that source pixels [first, end) reach.
  void Reach(int first, int end, int* targetFirst, int* targetEnd) const;

 private:
  int source_;
  int target_;
  std::vector<int> first_;
  std::vector<std::size_t> offset_;  // into weights_, one more than there are target pixels
  std::vector<int> weights_;
};

// How a device pixel's channels lie in its 32-bit word: 0xFFRRGGBB, a window's texture; or the
// bytes R, G, B and 255 in memory order (0xFFBBGGRR on a little-endian machine), a web canvas's
// image data, which then takes the pixels as they are.
enum class PixelOrder { kArgbWords, kRgbaBytes };

// The picture (kImageWidth x kImageHeight, RGBA bytes) scaled to width x height device pixels in
// `order`, rows top to bottom, kept up to date part by part. A device pixel holds nothing
// meaningful until an Update has reached it: a front shows the parts Update returns, or updates
// the whole picture first (clearing a large picture that is about to be drawn over showed in the
// page's start).
class ScaledPicture {
 public:
  // Scales the part `source` of the picture (the whole of it by default).
  ScaledPicture(int width, int height, PixelOrder order = PixelOrder::kArgbWords,
                const PixelRect& source = {0, 0, kImageWidth, kImageHeight});
  int Width() const { return columns_.Target(); }
  int Height() const { return rows_.Target(); }
  // Scales again what the picture pixels in `changed` reach; returns the device pixels redone.
  PixelRect Update(std::span<const std::uint8_t> rgba, const PixelRect& changed);
  std::span<const std::uint32_t> Pixels() const {
    return {pixels_.get(), static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height())};
  }

 private:
  bool UpdatePairs(std::span<const std::uint8_t> rgba, const PixelRect& done);

  PixelRect source_;
  AxisScale columns_;
  AxisScale rows_;
  int shifts_[3];  // of red, green and blue in a pixel's word
  std::unique_ptr<std::uint32_t[]> pixels_;
};

}  // namespace duo::raster
