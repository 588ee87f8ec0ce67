#include "raster/enlargement.h"

#include <algorithm>
#include <cstring>

namespace duo::raster {
namespace {

constexpr int kLargestHeldWidth = 3840;
constexpr int kLargestHeldHeight = 2160;

// The first step is half of one, so that each enlarged pixel takes the held pixel under its
// centre; 16.16 fixed point as the blit steps, its rounding included.
std::vector<int> NearestSources(int source, int target) {
  std::vector<int> sources(static_cast<std::size_t>(std::max(target, 0)));
  if (target <= 0) {
    return sources;
  }
  const std::uint64_t step = (static_cast<std::uint64_t>(source) << 16) / target;
  std::uint64_t position = step / 2;
  for (int& held : sources) {
    held = static_cast<int>(position >> 16);
    position += step;
  }
  return sources;
}

// The enlarged pixels [*first, *end) whose sources lie in [from, to): the sources never go down.
void ReachOf(const std::vector<int>& sources, int from, int to, int* first, int* end) {
  *first =
      static_cast<int>(std::lower_bound(sources.begin(), sources.end(), from) - sources.begin());
  *end = static_cast<int>(std::lower_bound(sources.begin(), sources.end(), to) - sources.begin());
}

}  // namespace

PictureRect HeldPicture(const PictureRect& place) {
  if (place.width <= kLargestHeldWidth && place.height <= kLargestHeldHeight) {
    return place;
  }
  return FitPicture(std::min(place.width, kLargestHeldWidth),
                    std::min(place.height, kLargestHeldHeight));
}

Enlargement::Enlargement(int heldWidth, int heldHeight, int width, int height)
    : heldWidth_(heldWidth),
      columns_(NearestSources(heldWidth, width)),
      rows_(NearestSources(heldHeight, height)) {}

PixelRect Enlargement::Reach(const PixelRect& held) const {
  if (held.Empty()) {
    return {};
  }
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  ReachOf(columns_, held.x, held.x + held.width, &left, &right);
  ReachOf(rows_, held.y, held.y + held.height, &top, &bottom);
  return {left, top, right - left, bottom - top};
}

void Enlargement::Fill(std::span<const std::uint32_t> pixels, const PixelRect& rect,
                       std::span<std::uint32_t> band) const {
  const auto width = static_cast<std::size_t>(rect.width);
  for (int y = 0; y < rect.height; ++y) {
    std::uint32_t* to = band.data() + static_cast<std::size_t>(y) * width;
    const int held = rows_[static_cast<std::size_t>(rect.y + y)];
    // Enlarged rows of one held row are alike: the one before is copied.
    if (y > 0 && rows_[static_cast<std::size_t>(rect.y + y - 1)] == held) {
      std::memcpy(to, to - width, width * sizeof *to);
      continue;
    }
    const std::uint32_t* from = pixels.data() + static_cast<std::size_t>(held) * heldWidth_;
    for (std::size_t x = 0; x < width; ++x) {
      to[x] = from[columns_[rect.x + x]];
    }
  }
}

}  // namespace duo::raster
