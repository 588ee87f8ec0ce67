#include "raster/scaling.h"

#include <algorithm>
#include <cstring>

#include "raster/raster.h"

namespace duo::raster {
namespace {

constexpr int kChannels = 3;
constexpr std::uint32_t kOpaque = 0xFF000000U;

// The colour of device pixel (x, y): the picture pixels under it weighed by the area they cover.
std::uint32_t Blend(std::span<const std::uint8_t> rgba, const AxisScale& columns,
                    const AxisScale& rows, int x, int y, const int (&shifts)[kChannels]) {
  // `rgba` starts at the part scaled; its rows are the whole picture's.
  const std::span<const int> across = columns.Weights(x);
  const std::span<const int> down = rows.Weights(y);
  std::uint64_t sums[kChannels] = {0, 0, 0};
  for (std::size_t j = 0; j < down.size(); ++j) {
    const std::size_t row = static_cast<std::size_t>(rows.First(y)) + j;
    for (std::size_t i = 0; i < across.size(); ++i) {
      const std::size_t column = static_cast<std::size_t>(columns.First(x)) + i;
      const std::uint64_t weight = static_cast<std::uint64_t>(down[j]) * across[i];
      const std::size_t at = (row * kImageWidth + column) * 4;
      for (std::size_t c = 0; c < kChannels; ++c) {
        sums[c] += weight * rgba[at + c];
      }
    }
  }
  const std::uint64_t whole = static_cast<std::uint64_t>(columns.Source()) * rows.Source();
  std::uint32_t pixel = kOpaque;
  for (std::size_t c = 0; c < kChannels; ++c) {
    pixel |= static_cast<std::uint32_t>((sums[c] + whole / 2) / whole) << shifts[c];
  }
  return pixel;
}

}  // namespace

int WholeFactor(int source, int target) {
  return std::max(1, (target + source - 1) / source);
}

// Measured in units of 1 / (source * target) of the whole length: source pixel s spans
// [s * target, (s + 1) * target) and target pixel t spans [t * source, (t + 1) * source).
// Enlarging by the whole factor first changes no span, so the weights are the overlaps.
AxisScale::AxisScale(int source, int target) : source_(source), target_(std::max(target, 0)) {
  offset_.push_back(0);
  for (int t = 0; t < target_; ++t) {
    const long begin = static_cast<long>(t) * source_;
    const long end = begin + source_;
    const int first = static_cast<int>(begin / target_);
    first_.push_back(first);
    for (int s = first; static_cast<long>(s) * target_ < end; ++s) {
      const long from = std::max(begin, static_cast<long>(s) * target_);
      const long to = std::min(end, static_cast<long>(s + 1) * target_);
      weights_.push_back(static_cast<int>(to - from));
    }
    offset_.push_back(weights_.size());
  }
}

std::span<const int> AxisScale::Weights(int t) const {
  const auto at = static_cast<std::size_t>(t);
  return std::span<const int>(weights_).subspan(offset_[at], offset_[at + 1] - offset_[at]);
}

void AxisScale::Reach(int first, int end, int* targetFirst, int* targetEnd) const {
  *targetFirst = static_cast<int>(static_cast<long>(first) * target_ / source_);
  *targetEnd = static_cast<int>((static_cast<long>(end) * target_ + source_ - 1) / source_);
  *targetEnd = std::min(*targetEnd, target_);
}

ScaledPicture::ScaledPicture(int width, int height, PixelOrder order, const PixelRect& source)
    : source_(source),
      columns_(source.width, width),
      rows_(source.height, height),
      shifts_{order == PixelOrder::kArgbWords ? 16 : 0, 8,
              order == PixelOrder::kArgbWords ? 0 : 16},
      pixels_(new std::uint32_t[static_cast<std::size_t>(Width()) *
                                static_cast<std::size_t>(Height())]) {}

namespace {

// A device pixel that takes at most two picture pixels along the axis, as every one does when the
// picture is enlarged: the first one's weight, and the next one's (0 for none).
struct PairTap {
  std::size_t first = 0;
  std::uint32_t weight = 0;
  std::uint32_t next = 0;
};

std::vector<PairTap> PairTaps(const AxisScale& axis, int from, int to) {
  std::vector<PairTap> taps;
  for (int t = from; t < to; ++t) {
    const std::span<const int> weights = axis.Weights(t);
    if (weights.size() > 2) {
      return {};
    }
    taps.push_back({static_cast<std::size_t>(axis.First(t)), static_cast<std::uint32_t>(weights[0]),
                    weights.size() > 1 ? static_cast<std::uint32_t>(weights[1]) : 0U});
  }
  return taps;
}

std::uint32_t Word(const std::uint8_t* pixel) {
  std::uint32_t word = 0;
  std::memcpy(&word, pixel, sizeof word);
  return word;
}

}  // namespace

// The enlarged picture's common case, a blend of at most 2 x 2 picture pixels, in integers that
// cannot overflow (720 * 400 * 255 < 2^32); the rounding division by a reciprocal.
bool ScaledPicture::UpdatePairs(std::span<const std::uint8_t> rgba, const PixelRect& done) {
  const std::vector<PairTap> across = PairTaps(columns_, done.x, done.x + done.width);
  const std::vector<PairTap> down = PairTaps(rows_, done.y, done.y + done.height);
  if (across.empty() || down.empty()) {
    return false;
  }
  const double scale = 1.0 / (static_cast<double>(columns_.Source()) * rows_.Source());
  const int red = shifts_[0];
  const int green = shifts_[1];
  const int blue = shifts_[2];
  constexpr std::size_t kPitch = static_cast<std::size_t>(kImageWidth) * 4;
  for (std::size_t j = 0; j < down.size(); ++j) {
    const PairTap& v = down[j];
    const std::uint8_t* upper = rgba.data() + v.first * kPitch;
    const std::uint8_t* lower = v.next != 0 ? upper + kPitch : upper;
    std::uint32_t* out =
        pixels_.get() +
        static_cast<std::size_t>(done.y + static_cast<int>(j)) * static_cast<std::size_t>(Width()) +
        static_cast<std::size_t>(done.x);
    for (const PairTap& h : across) {
      const std::size_t a = h.first * 4;
      const std::size_t b = h.next != 0 ? a + 4 : a;
      // Inside one picture pixel, or over pixels of one colour (most of a picture of text),
      // the blend is that colour exactly: the weights add up to the divisor.
      const std::uint32_t colour = Word(upper + a);
      if (Word(upper + b) == colour && Word(lower + a) == colour && Word(lower + b) == colour) {
        *out++ = kOpaque | (std::uint32_t{upper[a]} << red) |
                 (std::uint32_t{upper[a + 1]} << green) | (std::uint32_t{upper[a + 2]} << blue);
        continue;
      }
      const auto channel = [&](std::size_t c) {
        const std::uint32_t sum = v.weight * (h.weight * upper[a + c] + h.next * upper[b + c]) +
                                  v.next * (h.weight * lower[a + c] + h.next * lower[b + c]);
        return static_cast<std::uint32_t>(sum * scale + 0.5);
      };
      *out++ = kOpaque | (channel(0) << red) | (channel(1) << green) | (channel(2) << blue);
    }
  }
  return true;
}

PixelRect ScaledPicture::Update(std::span<const std::uint8_t> whole, const PixelRect& changed) {
  // The change within the part scaled, counted from its corner.
  const int left = std::max(changed.x, source_.x) - source_.x;
  const int top = std::max(changed.y, source_.y) - source_.y;
  const int end = std::min(changed.x + changed.width, source_.x + source_.width) - source_.x;
  const int foot = std::min(changed.y + changed.height, source_.y + source_.height) - source_.y;
  if (changed.Empty() || end <= left || foot <= top || Width() == 0 || Height() == 0) {
    return {};
  }
  const std::span<const std::uint8_t> rgba = whole.subspan(
      (static_cast<std::size_t>(source_.y) * kImageWidth + static_cast<std::size_t>(source_.x)) *
      4);
  PixelRect done;
  int right = 0;
  int bottom = 0;
  columns_.Reach(left, end, &done.x, &right);
  rows_.Reach(top, foot, &done.y, &bottom);
  done.width = right - done.x;
  done.height = bottom - done.y;
  if (UpdatePairs(rgba, done)) {
    return done;
  }
  for (int y = done.y; y < bottom; ++y) {
    std::uint32_t* row = pixels_.get() + static_cast<std::size_t>(y) * Width();
    for (int x = done.x; x < right; ++x) {
      row[x] = Blend(rgba, columns_, rows_, x, y, shifts_);
    }
  }
  return done;
}

}  // namespace duo::raster
