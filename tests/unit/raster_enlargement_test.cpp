// The held picture's enlargement past a 4K screen's size: the pixels SDL's scaled blit gives,
// made band by band, and the enlarged pixels a changed part reaches, to the picture's edges.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "raster/enlargement.h"
#include "raster/placement.h"

#if __has_include(<SDL.h>)
#include <SDL.h>
#define DUO_TEST_HAS_SDL 1
#endif

namespace duo {
namespace {

using raster::Enlargement;
using raster::PictureRect;
using raster::PixelRect;

struct Sizes {
  int heldWidth, heldHeight, width, height;
};

std::string Name(const Sizes& s) {
  return std::to_string(s.heldWidth) + " x " + std::to_string(s.heldHeight) + " to " +
         std::to_string(s.width) + " x " + std::to_string(s.height);
}

// The held pictures of the window's sizes past 4K, along one axis at a time where the other is
// left small (the widest and tallest enlargements, 2880 to 16000 and 2160 to 12000), and small
// odd ones where the steps' rounding falls everywhere.
const Sizes kSizes[] = {
    {2880, 3, 16000, 5}, {3, 2160, 4, 12000},   {2880, 2160, 2881, 2161},
    {7, 5, 23, 17},      {720, 400, 1000, 999}, {5, 3, 5, 3},
};

// Every held pixel told apart by its value: its index, opaque.
std::vector<std::uint32_t> Numbered(int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = 0xFF000000U | static_cast<std::uint32_t>(i);
  }
  return pixels;
}

std::vector<std::uint32_t> Filled(const Enlargement& enlargement,
                                  const std::vector<std::uint32_t>& held, const PixelRect& rect) {
  std::vector<std::uint32_t> band(static_cast<std::size_t>(rect.width) * rect.height);
  enlargement.Fill(held, rect, band);
  return band;
}

#ifdef DUO_TEST_HAS_SDL
// SDL's own blit, as the window's surface is drawn on: the held picture enlarged into a surface
// one pixel larger on each side than the enlarged picture, ARGB8888 and XRGB8888 (an X window's)
// alike.
class SdlBlit {
 public:
  SdlBlit() : library_(dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL)) {
    if (library_ != nullptr) {
      from_ =
          Find<decltype(&SDL_CreateRGBSurfaceWithFormatFrom)>("SDL_CreateRGBSurfaceWithFormatFrom");
      make_ = Find<decltype(&SDL_CreateRGBSurfaceWithFormat)>("SDL_CreateRGBSurfaceWithFormat");
      blit_ = Find<decltype(&SDL_UpperBlitScaled)>("SDL_UpperBlitScaled");
      free_ = Find<decltype(&SDL_FreeSurface)>("SDL_FreeSurface");
    }
  }
  // SDL's statics stay with it: it is never unloaded.
  bool Loaded() const { return from_ && make_ && blit_ && free_; }

  std::vector<std::uint32_t> Enlarged(std::vector<std::uint32_t> held, const Sizes& s,
                                      std::uint32_t format) const {
    SDL_Surface* source = from_(held.data(), s.heldWidth, s.heldHeight, 32, s.heldWidth * 4,
                                SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* target = make_(0, s.width + 2, s.height + 2, 32, format);
    SDL_Rect to{1, 1, s.width, s.height};
    blit_(source, nullptr, target, &to);
    std::vector<std::uint32_t> pixels;
    for (int y = 1; y <= s.height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(target->pixels) + y * target->pitch);
      for (int x = 1; x <= s.width; ++x) {
        pixels.push_back(row[x] & 0xFFFFFFU);
      }
    }
    free_(target);
    free_(source);
    return pixels;
  }

 private:
  template <typename Function>
  Function Find(const char* name) {
    return reinterpret_cast<Function>(dlsym(library_, name));
  }
  void* library_;
  decltype(&SDL_CreateRGBSurfaceWithFormatFrom) from_ = nullptr;
  decltype(&SDL_CreateRGBSurfaceWithFormat) make_ = nullptr;
  decltype(&SDL_UpperBlitScaled) blit_ = nullptr;
  decltype(&SDL_FreeSurface) free_ = nullptr;
};

// Made whole or in bands of any height, the enlargement is SDL's blit of the whole picture.
TEST(Enlargement, WholeOrInBandsItIsTheBlitOfTheWholePicture) {
  const SdlBlit sdl;
  if (!sdl.Loaded()) {
    GTEST_SKIP() << "no SDL to compare with";
  }
  for (const Sizes& s : kSizes) {
    SCOPED_TRACE(Name(s));
    const std::vector<std::uint32_t> held = Numbered(s.heldWidth, s.heldHeight);
    const Enlargement enlargement(s.heldWidth, s.heldHeight, s.width, s.height);
    std::vector<std::uint32_t> whole = Filled(enlargement, held, {0, 0, s.width, s.height});
    for (std::uint32_t& pixel : whole) {
      pixel &= 0xFFFFFFU;
    }
    for (const std::uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
      ASSERT_EQ(whole, sdl.Enlarged(held, s, format)) << "format " << format;
    }
    // Bands of 2 rows, the last one short where the height is odd, inset a column each side.
    const int columns = s.width > 2 ? s.width - 2 : s.width;
    const int left = (s.width - columns) / 2;
    for (int top = 0; top < s.height; top += 2) {
      const int rows = std::min(2, s.height - top);
      const std::vector<std::uint32_t> band = Filled(enlargement, held, {left, top, columns, rows});
      for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
          ASSERT_EQ(band[y * columns + x] & 0xFFFFFFU, whole[(top + y) * s.width + left + x])
              << "at " << left + x << ", " << top + y;
        }
      }
    }
  }
}
#endif

// The part redrawn for changed held pixels is every enlarged pixel that shows one of them and
// no other: a pixel left out stays stale, one too many shows its neighbour's old colour nowhere
// but costs nothing, so both ways are held exactly, at the corners above all.
TEST(Enlargement, AChangedPartReachesExactlyThePixelsThatShowIt) {
  for (const Sizes& s : kSizes) {
    SCOPED_TRACE(Name(s));
    const std::vector<std::uint32_t> held = Numbered(s.heldWidth, s.heldHeight);
    const Enlargement enlargement(s.heldWidth, s.heldHeight, s.width, s.height);
    const std::vector<std::uint32_t> whole = Filled(enlargement, held, {0, 0, s.width, s.height});
    const int right = s.heldWidth - 1;
    const int bottom = s.heldHeight - 1;
    const PixelRect parts[] = {{0, 0, 1, 1},
                               {right, 0, 1, 1},
                               {0, bottom, 1, 1},
                               {right, bottom, 1, 1},
                               {s.heldWidth / 3, s.heldHeight / 3, 2, 2},
                               {0, 0, s.heldWidth, s.heldHeight}};
    for (const PixelRect& part : parts) {
      SCOPED_TRACE(std::to_string(part.x) + ", " + std::to_string(part.y));
      const PixelRect reach = enlargement.Reach(part);
      for (int x = 0; x < s.width; ++x) {
        const int column = static_cast<int>((whole[x] & 0xFFFFFFU) % s.heldWidth);
        const bool shows = column >= part.x && column < part.x + part.width;
        ASSERT_EQ(shows, x >= reach.x && x < reach.x + reach.width) << "column " << x;
      }
      for (int y = 0; y < s.height; ++y) {
        const int row = static_cast<int>(
            (whole[static_cast<std::size_t>(y) * s.width] & 0xFFFFFFU) / s.heldWidth);
        const bool shows = row >= part.y && row < part.y + part.height;
        ASSERT_EQ(shows, y >= reach.y && y < reach.y + reach.height) << "row " << y;
      }
    }
  }
  EXPECT_TRUE(Enlargement(5, 3, 10, 6).Reach({}).Empty());
}

// Held at the window's own size up to 3840 x 2160, past it at the largest 4:3 size within.
TEST(Enlargement, ThePictureIsHeldAtMostAtA4KScreensSize) {
  const struct {
    PictureRect place;
    int width, height;
  } cases[] = {
      {raster::FitPicture(3840, 2160), 2880, 2160},    // 4K itself: as placed
      {{0, 0, 3840, 2160}, 3840, 2160},                // the largest held, wider than 4:3
      {raster::FitPicture(3841, 2161), 2880, 2160},    // one pixel taller
      {{0, 0, 3841, 2160}, 2880, 2160},                // one pixel wider
      {raster::FitPicture(16000, 12000), 2880, 2160},  // far past
  };
  for (const auto& c : cases) {
    const PictureRect held = raster::HeldPicture(c.place);
    EXPECT_EQ(held.width, c.width) << c.place.width << " x " << c.place.height;
    EXPECT_EQ(held.height, c.height) << c.place.width << " x " << c.place.height;
  }
  EXPECT_EQ(raster::HeldPicture(raster::FitPicture(1024, 768)), raster::FitPicture(1024, 768));
}

}  // namespace
}  // namespace duo
