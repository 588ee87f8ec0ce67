/*
 * Reads the pixels of a window dump and computes those the window should show, both as rows of
 * 0xRRGGBB so that they compare with a plain equality. The expected picture is rendered from the
 * screen's cells, scaled to its place in the window and copied onto black. DifferingCells goes the
 * other way, from unequal pixels back to cells, and relies on the same FitPicture placement.
 */
#include "window_picture.h"

#include <bit>
#include <set>

#include "raster/enlargement.h"
#include "raster/placement.h"
#include "raster/raster.h"
#include "raster/scaling.h"

namespace duo::e2e {
namespace {

constexpr std::size_t kXwdHeaderWords = 25;
constexpr std::size_t kXwdColourBytes = 12;

// Header words have their most significant byte first, whatever the order of the pixels' bytes: 00
// 00 04 00 is 1024. The caller must have checked the dump's length.
std::uint32_t Word(std::string_view dump, std::size_t index) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // Where char is signed, a byte from 0x80 up would otherwise spread its sign over the higher
    // bits.
    value = (value << 8) | static_cast<unsigned char>(dump[index * 4 + i]);
  }
  return value;
}

// Mask 0xFF0000 takes 0x12 from 0x123456. A zero mask has 32 trailing zeros, and a shift by 32 is
// undefined, hence the case of its own.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  return mask == 0 ? 0 : (pixel & mask) >> std::countr_zero(mask);
}

}  // namespace

std::optional<Picture> ParseXwd(std::string_view dump) {
  if (dump.size() < kXwdHeaderWords * 4) {
    return std::nullopt;
  }
  const std::uint32_t headerSize = Word(dump, 0);
  const std::uint32_t bitsPerPixel = Word(dump, 11);
  const std::uint32_t bytesPerLine = Word(dump, 12);
  const bool lsbFirst = Word(dump, 7) == 0;
  const std::uint32_t masks[3] = {Word(dump, 14), Word(dump, 15), Word(dump, 16)};
  Picture picture{static_cast<int>(Word(dump, 4)), static_cast<int>(Word(dump, 5)), {}};
  // The pixels follow the header, whose stated size also covers the window's name, and the colour
  // table.
  const std::size_t start = headerSize + Word(dump, 19) * kXwdColourBytes;
  const std::size_t bytes = bitsPerPixel / 8;
  if ((bytes != 3 && bytes != 4) ||
      dump.size() < start + bytesPerLine * static_cast<std::size_t>(picture.height)) {
    return std::nullopt;
  }
  picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // Rows advance by the dump's own line length, which may include padding.
      const std::size_t at = start + y * bytesPerLine + x * bytes;
      std::uint32_t pixel = 0;
      for (std::size_t i = 0; i < bytes; ++i) {
        const std::uint32_t byte = static_cast<unsigned char>(dump[at + i]);
        // Bytes 56 34 12 with the lowest first, or 12 34 56 with the highest first, both give
        // 0x123456.
        pixel = lsbFirst ? pixel | (byte << (8 * i)) : (pixel << 8) | byte;
      }
      picture.pixels.push_back((Channel(pixel, masks[0]) << 16) | (Channel(pixel, masks[1]) << 8) |
                               Channel(pixel, masks[2]));
    }
  }
  return picture;
}

Picture ExpectedPicture(const Screen& screen, bool cursorLit, int width, int height) {
  std::vector<std::uint8_t> rgba(raster::kImageBytes);
  raster::RenderScreen(screen, cursorLit, rgba);
  const raster::PictureRect place = raster::FitPicture(width, height);
  const raster::PictureRect held = raster::HeldPicture(place);
  raster::ScaledPicture scaled(held.width, held.height);
  scaled.Update(rgba, {0, 0, raster::kImageWidth, raster::kImageHeight});
  // Past the 4K size the held picture enlarged, as SDL's blit does it (the enlargement's own
  // test holds the two alike).
  std::vector<std::uint32_t> placed(scaled.Pixels().begin(), scaled.Pixels().end());
  // The two differ only past the size at which the picture is held.
  if (!(held == place)) {
    const raster::Enlargement enlargement(held.width, held.height, place.width, place.height);
    placed.resize(static_cast<std::size_t>(place.width) * place.height);
    enlargement.Fill(scaled.Pixels(), {0, 0, place.width, place.height}, placed);
  }
  Picture picture{width, height,
                  std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0)};
  for (int y = 0; y < place.height; ++y) {
    for (int x = 0; x < place.width; ++x) {
      // Drops the top byte, which ParseXwd leaves at zero.
      picture.pixels[static_cast<std::size_t>(place.y + y) * width + place.x + x] =
          placed[static_cast<std::size_t>(y) * place.width + x] & 0xFFFFFFU;
    }
  }
  return picture;
}

std::vector<std::pair<int, int>> DifferingCells(const Picture& shown, const Picture& expected) {
  const raster::PictureRect place = raster::FitPicture(expected.width, expected.height);
  // The set keeps each cell once and sorts by row, then column.
  std::set<std::pair<int, int>> cells;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      if (shown.At(x, y) == expected.At(x, y)) {
        continue;
      }
      // In a 1280 x 768 window the 1024 x 768 picture starts at x = 128: x = 130 gives 2, x = 100
      // gives -28, in the black.
      const int px = x - place.x;
      const int py = y - place.y;
      if (px < 0 || py < 0 || px >= place.width || py >= place.height) {
        cells.emplace(0, 0);
        continue;
      }
      // Multiplies before dividing, as py / place.height alone would be 0 in integers.
      cells.emplace(py * raster::kImageHeight / place.height / raster::kCellHeight + 1,
                    px * raster::kImageWidth / place.width / raster::kCellWidth + 1);
    }
  }
  return {cells.begin(), cells.end()};
}

}  // namespace duo::e2e
