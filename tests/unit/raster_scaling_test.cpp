// The picture's scaling to the device pixels it is shown on, at the window sizes players have
// and the pixel densities of their displays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "raster/placement.h"
#include "raster/raster.h"
#include "raster/scaling.h"

namespace duo {
namespace {

using raster::kImageHeight;
using raster::kImageWidth;
using raster::PixelRect;
using raster::ScaledPicture;

// Every character, white on black: strokes of every glyph at every place in a cell.
std::vector<std::uint8_t> AllGlyphs() {
  Screen screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const int code = ((row - 1) * kScreenColumns + column - 1) % 256;
      screen.At(row, column) = Cell{static_cast<std::uint8_t>(code), 15, 0};
    }
  }
  std::vector<std::uint8_t> rgba(raster::kImageBytes);
  raster::RenderScreen(screen, false, rgba);
  return rgba;
}

// Along one axis of `source` picture pixels shown on `target` device pixels, in units of
// 1 / (source * target): picture pixel s spans [s * target, (s + 1) * target), device pixel t
// spans [t * source, (t + 1) * source).
struct Axis {
  long source;
  long target;
  // The device pixels that lie wholly inside picture pixels [first, end).
  bool Inside(int t, int first, int end) const {
    return t * source >= first * target && (t + 1) * source <= end * target;
  }
  int FirstReached(int first) const { return static_cast<int>(first * target / source); }
  int EndReached(int end) const { return static_cast<int>((end * target + source - 1) / source); }
};

// One line of the picture, `length` pixels, and the same line on the device.
struct Line {
  std::vector<bool> lit;
  std::vector<double> shown;  // 0 black to 1 white
};

// Each stroke (a run of lit pixels) of `line` must come out `scale` times as wide, to within
// rounding, however it falls on the device pixels, and sharp: lit whole inside, with at most a
// blended pixel at each edge. Returns what is wrong, empty when nothing.
std::string CheckStrokes(const Line& line, const Axis& axis) {
  const int length = static_cast<int>(line.lit.size());
  for (int first = 0; first < length;) {
    if (!line.lit[static_cast<std::size_t>(first)]) {
      ++first;
      continue;
    }
    int end = first;
    while (end < length && line.lit[static_cast<std::size_t>(end)]) {
      ++end;
    }
    double width = 0;
    int blended = 0;
    for (int t = axis.FirstReached(first); t < axis.EndReached(end); ++t) {
      const double value = line.shown[static_cast<std::size_t>(t)];
      width += value;
      if (axis.Inside(t, first, end) && value != 1.0) {
        return "a device pixel inside the stroke at " + std::to_string(first) + " is not lit";
      }
      blended += value > 0 && value < 1 ? 1 : 0;
    }
    const double want = static_cast<double>(end - first) * axis.target / axis.source;
    if (std::abs(width - want) > 0.01 || blended > 2) {
      return "the stroke at " + std::to_string(first) + " of " + std::to_string(end - first) +
             " pixels comes out " + std::to_string(width) + " wide (" + std::to_string(want) +
             " wanted), " + std::to_string(blended) + " pixels blended";
    }
    first = end;
  }
  return "";
}

double Shown(const ScaledPicture& picture, int x, int y) {
  return static_cast<double>((picture.Pixels()[static_cast<std::size_t>(y) * picture.Width() +
                                               static_cast<std::size_t>(x)] >>
                              16) &
                             0xFF) /
         255;
}

bool Lit(const std::vector<std::uint8_t>& rgba, int x, int y) {
  return rgba[(static_cast<std::size_t>(y) * kImageWidth + static_cast<std::size_t>(x)) * 4] != 0;
}

// The rows (or columns) of the device that show one picture row (column) alone: the lines
// along which the strokes across it are measured.
std::vector<std::pair<int, int>> PureLines(const Axis& axis) {
  std::vector<std::pair<int, int>> lines;  // (picture line, device line)
  for (int t = 0; t < axis.target; ++t) {
    const int s = static_cast<int>(t * axis.source / axis.target);
    if (axis.Inside(t, s, s + 1)) {
      lines.emplace_back(s, t);
    }
  }
  return lines;
}

TEST(RasterScaling, EveryGlyphStrokeComesOutEquallyWideAtTheSizesPlayersHave) {
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{1366, 768},  {1001, 667},  {1024, 768}, {1280, 960},
                        {1920, 1080}, {1440, 1080}, {800, 600},  {2560, 1440}};
  const double ratios[] = {1, 1.5, 2};
  const std::vector<std::uint8_t> rgba = AllGlyphs();
  for (const Size& size : sizes) {
    for (double ratio : ratios) {
      const int width = static_cast<int>(std::lround(size.width * ratio));
      const int height = static_cast<int>(std::lround(size.height * ratio));
      const raster::PictureRect place = raster::FitPicture(width, height);
      SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + " at " +
                   std::to_string(ratio) + ": the picture " + std::to_string(place.width) + " x " +
                   std::to_string(place.height));
      ScaledPicture picture(place.width, place.height);
      EXPECT_EQ(picture.Update(rgba, {0, 0, kImageWidth, kImageHeight}),
                (PixelRect{0, 0, place.width, place.height}));
      const Axis across{kImageWidth, place.width};
      const Axis down{kImageHeight, place.height};
      const auto rows = PureLines(down);
      const auto columns = PureLines(across);
      // At a scale just above 1 most device pixels straddle two picture pixels.
      ASSERT_GE(rows.size(), static_cast<std::size_t>(kImageHeight) / 5);
      ASSERT_GE(columns.size(), static_cast<std::size_t>(kImageWidth) / 5);
      for (const auto& [source, device] : rows) {
        Line line;
        for (int x = 0; x < kImageWidth; ++x) {
          line.lit.push_back(Lit(rgba, x, source));
        }
        for (int x = 0; x < place.width; ++x) {
          line.shown.push_back(Shown(picture, x, device));
        }
        const std::string wrong = CheckStrokes(line, across);
        ASSERT_EQ(wrong, "") << "picture row " << source;
      }
      for (const auto& [source, device] : columns) {
        Line line;
        for (int y = 0; y < kImageHeight; ++y) {
          line.lit.push_back(Lit(rgba, source, y));
        }
        for (int y = 0; y < place.height; ++y) {
          line.shown.push_back(Shown(picture, device, y));
        }
        const std::string wrong = CheckStrokes(line, down);
        ASSERT_EQ(wrong, "") << "picture column " << source;
      }
    }
  }
}

TEST(RasterScaling, TheWholeFactorIsTheSmallestMultipleAtLeastAsLarge) {
  struct Case {
    int source, target, factor;
  };
  const Case cases[] = {{720, 1024, 2}, {720, 1440, 2}, {720, 1441, 3}, {400, 768, 2},
                        {400, 1152, 3}, {720, 720, 1},  {720, 540, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(raster::WholeFactor(c.source, c.target), c.factor) << c.source << " to " << c.target;
  }
}

// A whole multiple is the nearest-neighbour enlargement and nothing else: no pixel blended.
TEST(RasterScaling, AWholeMultipleIsEnlargedWithoutBlending) {
  const std::vector<std::uint8_t> rgba = AllGlyphs();
  ScaledPicture picture(2 * kImageWidth, 3 * kImageHeight);
  picture.Update(rgba, {0, 0, kImageWidth, kImageHeight});
  int wrong = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      wrong += Shown(picture, x, y) != (Lit(rgba, x / 2, y / 3) ? 1.0 : 0.0) ? 1 : 0;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// A part scaled again (the cursor's cell, a card) gives what scaling the whole new picture gives,
// and touches only the device pixels it reaches.
TEST(RasterScaling, APartScaledAgainMatchesTheWholeScaledAgain) {
  std::vector<std::uint8_t> rgba = AllGlyphs();
  ScaledPicture part(1024, 768);
  part.Update(rgba, {0, 0, kImageWidth, kImageHeight});
  const PixelRect cell{26 * raster::kCellWidth, 13 * raster::kCellHeight, raster::kCellWidth,
                       raster::kCellHeight};
  for (int y = cell.y; y < cell.y + cell.height; ++y) {
    for (int x = cell.x; x < cell.x + cell.width; ++x) {
      std::fill_n(rgba.begin() + (y * kImageWidth + x) * 4, 3, 0xAA);
    }
  }
  const PixelRect done = part.Update(rgba, cell);
  EXPECT_EQ(done, (PixelRect{332, 399, 14, 32}));
  ScaledPicture whole(1024, 768);
  whole.Update(rgba, {0, 0, kImageWidth, kImageHeight});
  EXPECT_TRUE(std::equal(part.Pixels().begin(), part.Pixels().end(), whole.Pixels().begin()));
}

// An update writes the device pixels it returns and no other, at the picture's edges too, and
// reads only the picture's own pixels for an area that reaches beyond them.
TEST(RasterScaling, AnUpdateChangesOnlyWhatItReturns) {
  const std::vector<std::uint8_t> before = AllGlyphs();
  std::vector<std::uint8_t> after = before;
  for (std::uint8_t& byte : after) {
    byte = static_cast<std::uint8_t>(~byte);
  }
  struct Case {
    PixelRect changed;
    PixelRect done;
  };
  const Case cases[] = {
      {{26 * raster::kCellWidth, 13 * raster::kCellHeight, raster::kCellWidth, raster::kCellHeight},
       {332, 399, 14, 32}},
      {{kImageWidth - raster::kCellWidth, kImageHeight - raster::kCellHeight, raster::kCellWidth,
        raster::kCellHeight},
       {1011, 737, 13, 31}},
      {{-8, -8, 16, 16}, {0, 0, 12, 16}},
      {{kImageWidth - 4, kImageHeight - 4, 40, 40}, {1018, 760, 6, 8}},
      {{kImageWidth, 0, 8, 8}, {}},
  };
  ScaledPicture whole(1024, 768);
  whole.Update(after, {0, 0, kImageWidth, kImageHeight});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.changed.x) + ", " + std::to_string(c.changed.y));
    ScaledPicture part(1024, 768);
    part.Update(before, {0, 0, kImageWidth, kImageHeight});
    ScaledPicture old(1024, 768);
    old.Update(before, {0, 0, kImageWidth, kImageHeight});
    const PixelRect done = part.Update(after, c.changed);
    EXPECT_EQ(done, c.done);
    int wrong = 0;
    for (int y = 0; y < part.Height(); ++y) {
      for (int x = 0; x < part.Width(); ++x) {
        const bool inside =
            x >= done.x && x < done.x + done.width && y >= done.y && y < done.y + done.height;
        const std::size_t at = static_cast<std::size_t>(y) * part.Width() + x;
        wrong += part.Pixels()[at] != (inside ? whole : old).Pixels()[at] ? 1 : 0;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// The picture pixels under device pixel t along `axis`, with the share of t each one covers.
std::vector<std::pair<int, double>> Under(const Axis& axis, int t) {
  std::vector<std::pair<int, double>> under;
  for (long s = t * axis.source / axis.target; s * axis.target < (t + 1) * axis.source; ++s) {
    const long from = std::max(s * axis.target, t * axis.source);
    const long to = std::min((s + 1) * axis.target, (t + 1) * axis.source);
    under.emplace_back(static_cast<int>(s), static_cast<double>(to - from) / axis.source);
  }
  return under;
}

// Every device pixel of `picture` scaled to `size` against the mean of the picture pixels under
// it, weighed by the area each covers, in each channel apart: the channels more than half a level
// off.
struct Size {
  int width, height;
};

int WrongChannels(const std::vector<std::uint8_t>& rgba, Size size) {
  ScaledPicture picture(size.width, size.height);
  picture.Update(rgba, {0, 0, kImageWidth, kImageHeight});
  const Axis across{kImageWidth, size.width};
  const Axis down{kImageHeight, size.height};
  int wrong = 0;
  for (int y = 0; y < size.height; ++y) {
    const auto rows = Under(down, y);
    for (int x = 0; x < size.width; ++x) {
      const auto columns = Under(across, x);
      const std::uint32_t shown =
          picture.Pixels()[static_cast<std::size_t>(y) * picture.Width() + x];
      for (int c = 0; c < 3; ++c) {
        double mean = 0;
        for (const auto& [row, rowShare] : rows) {
          for (const auto& [column, columnShare] : columns) {
            mean += rowShare * columnShare *
                    rgba[(static_cast<std::size_t>(row) * kImageWidth + column) * 4 + c];
          }
        }
        const double got = static_cast<double>((shown >> (16 - 8 * c)) & 0xFF);
        wrong += std::abs(got - mean) > 0.5 + 1e-9 ? 1 : 0;
      }
    }
  }
  return wrong;
}

// A window far smaller than the picture (nothing stops a player from making it so), or larger by
// no whole factor: each device pixel is the mean of what it covers, rounded to the nearest level.
// The rows alternate black and white in one channel, so that a row's share of 1 in 400 (the last
// device row at 401) still moves a level.
TEST(RasterScaling, EveryDevicePixelShowsTheMeanOfWhatItCovers) {
  std::vector<std::uint8_t> rgba(raster::kImageBytes);
  for (int y = 0; y < kImageHeight; ++y) {
    for (int x = 0; x < kImageWidth; ++x) {
      std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * kImageWidth + x) * 4];
      pixel[0] = static_cast<std::uint8_t>(x * 7);
      pixel[1] = y % 2 != 0 ? 255 : 0;
      pixel[2] = static_cast<std::uint8_t>((x ^ y) * 5);
      pixel[3] = 255;
    }
  }
  for (const Size size :
       {Size{320, 240}, Size{97, 73}, Size{1, 1}, Size{1001, 667}, Size{721, 401}}) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    EXPECT_EQ(WrongChannels(rgba, size), 0);
  }
}

// A flat picture with lone pixels one channel apart, as text is mostly flat: a device pixel over
// one colour takes it whole, and one where a lone pixel lies at any corner of what it covers is
// still blended.
TEST(RasterScaling, APixelOfAnotherColourIsBlendedWhereverItLies) {
  std::vector<std::uint8_t> rgba(raster::kImageBytes);
  for (int y = 0; y < kImageHeight; ++y) {
    for (int x = 0; x < kImageWidth; ++x) {
      std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * kImageWidth + x) * 4];
      const bool lone = (x * 3 + y * 5) % 11 == 0;
      pixel[0] = 30;
      pixel[1] = 60;
      pixel[2] = lone ? 250 : 90;
      pixel[3] = 255;
    }
  }
  for (const Size size : {Size{1024, 768}, Size{1001, 667}, Size{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    EXPECT_EQ(WrongChannels(rgba, size), 0);
  }
}

}  // namespace
}  // namespace duo
