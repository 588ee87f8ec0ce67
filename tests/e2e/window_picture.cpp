#include "window_picture.h"

#include <array>
#include <bit>

#include "model_screen.h"
#include "raster/placement.h"
#include "raster/raster.h"

namespace duo::e2e {
namespace {

constexpr std::size_t kXwdHeaderWords = 25;
constexpr std::size_t kXwdColourBytes = 12;
constexpr int kGlyphRows = raster::kCellHeight;
constexpr int kUnderlineTop = raster::kCursorTop;

std::uint32_t Word(std::string_view dump, std::size_t index) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = (value << 8) | static_cast<unsigned char>(dump[index * 4 + i]);
  }
  return value;
}

std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  return mask == 0 ? 0 : (pixel & mask) >> std::countr_zero(mask);
}

// A cell's pixels as palette numbers (-1 for a colour outside the palette).
using CellColours = std::array<std::array<int, raster::kCellWidth>, kGlyphRows>;

int PaletteIndex(std::uint32_t rgb) {
  for (int colour = 0; colour < 16; ++colour) {
    if (raster::PaletteRgb(colour) == rgb) {
      return colour;
    }
  }
  return -1;
}

// The nine pixels of a glyph row as a text screen shows them, bit 8 the leftmost.
unsigned NineBits(std::uint8_t code, int row) {
  const std::uint8_t bits = raster::GlyphRows(code)[static_cast<std::size_t>(row)];
  const unsigned ninth = raster::RepeatsEighthColumn(code) ? (bits & 1U) : 0U;
  return (static_cast<unsigned>(bits) << 1) | ninth;
}

struct Reading {
  bool found = false;
  Cell cell;
  bool underline = false;
};

bool RowIsOneColour(const CellColours& colours, int row, int* colour) {
  for (int x = 1; x < raster::kCellWidth; ++x) {
    if (colours[row][x] != colours[row][0]) {
      return false;
    }
  }
  *colour = colours[row][0];
  return true;
}

// The reading of a cell with the given background, when its other pixels are all one colour and
// form a glyph; `order` lists the codes to try first.
Reading ReadWithBackground(const CellColours& colours, int background,
                           const std::vector<int>& order, int modelForeground) {
  int foreground = -1;
  std::array<unsigned, kGlyphRows> bits{};
  for (int y = 0; y < kGlyphRows; ++y) {
    for (int x = 0; x < raster::kCellWidth; ++x) {
      const int colour = colours[y][x];
      if (colour == background) {
        continue;
      }
      if (y < kUnderlineTop && foreground != -1 && colour != foreground) {
        return {};
      }
      if (y < kUnderlineTop) {
        foreground = colour;
      }
      bits[y] |= 1U << (raster::kCellWidth - 1 - x);
    }
  }
  for (int code : order) {
    const auto byte = static_cast<std::uint8_t>(code);
    bool same = true;
    for (int y = 0; y < kUnderlineTop && same; ++y) {
      same = NineBits(byte, y) == bits[y];
    }
    if (!same) {
      continue;
    }
    Reading reading{
        true, Cell{byte, static_cast<std::uint8_t>(foreground < 0 ? modelForeground : foreground),
                   static_cast<std::uint8_t>(background)}};
    bool bottomSame = true;
    for (int y = kUnderlineTop; y < kGlyphRows; ++y) {
      for (int x = 0; x < raster::kCellWidth; ++x) {
        const bool lit = ((NineBits(byte, y) >> (raster::kCellWidth - 1 - x)) & 1U) != 0;
        bottomSame = bottomSame && colours[y][x] == (lit ? reading.cell.foreground : background);
      }
    }
    int first = 0;
    int second = 0;
    if (bottomSame) {
      return reading;
    }
    if (RowIsOneColour(colours, kUnderlineTop, &first) &&
        RowIsOneColour(colours, kUnderlineTop + 1, &second) && first == second) {
      reading.underline = true;
      return reading;
    }
  }
  return {};
}

Reading ReadCell(const CellColours& colours, const Cell& model) {
  std::vector<int> order{model.code, ' '};
  for (int code = 0; code < 256; ++code) {
    order.push_back(code);
  }
  std::vector<int> backgrounds{model.background};
  for (const auto& row : colours) {
    for (int colour : row) {
      if (colour >= 0 && colour < 8 && colour != model.background) {
        backgrounds.push_back(colour);
      }
    }
  }
  for (int background : backgrounds) {
    Reading reading = ReadWithBackground(colours, background, order, model.foreground);
    if (reading.found) {
      return reading;
    }
  }
  return {};
}

// Where each of the 720 (or 400) picture pixels lands in the window: the centre of its share.
std::vector<int> Samples(int start, int length, int count) {
  std::vector<int> at(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    at[static_cast<std::size_t>(i)] = start + (2 * i + 1) * length / (2 * count);
  }
  return at;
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
  const std::size_t start = headerSize + Word(dump, 19) * kXwdColourBytes;
  const std::size_t bytes = bitsPerPixel / 8;
  if ((bytes != 3 && bytes != 4) ||
      dump.size() < start + bytesPerLine * static_cast<std::size_t>(picture.height)) {
    return std::nullopt;
  }
  picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::size_t at = start + y * bytesPerLine + x * bytes;
      std::uint32_t pixel = 0;
      for (std::size_t i = 0; i < bytes; ++i) {
        const std::uint32_t byte = static_cast<unsigned char>(dump[at + i]);
        pixel = lsbFirst ? pixel | (byte << (8 * i)) : (pixel << 8) | byte;
      }
      picture.pixels.push_back((Channel(pixel, masks[0]) << 16) | (Channel(pixel, masks[1]) << 8) |
                               Channel(pixel, masks[2]));
    }
  }
  return picture;
}

ReadBack ReadCells(const Picture& picture, const Screen& model) {
  const raster::PictureRect place = raster::FitPicture(picture.width, picture.height);
  const std::vector<int> xs = Samples(place.x, place.width, raster::kImageWidth);
  const std::vector<int> ys = Samples(place.y, place.height, raster::kImageHeight);
  ReadBack back;
  back.grid = GridOf(model);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      CellColours colours{};
      for (int y = 0; y < kGlyphRows; ++y) {
        for (int x = 0; x < raster::kCellWidth; ++x) {
          colours[y][x] = PaletteIndex(picture.At(xs[(column - 1) * raster::kCellWidth + x],
                                                  ys[(row - 1) * kGlyphRows + y]));
        }
      }
      const Reading reading = ReadCell(colours, model.At(row, column));
      Cell cell = reading.cell;
      if (!reading.found) {
        back.problems.push_back("row " + std::to_string(row) + " column " + std::to_string(column) +
                                ": no glyph in the palette's colours");
        cell = Cell{'?', 15, 0};
      }
      back.grid.At(row, column) = PaneCell{Glyph(cell.code), cell.foreground, cell.background};
      if (reading.underline) {
        back.underlineRow = row;
        back.underlineColumn = column;
      }
    }
  }
  return back;
}

}  // namespace duo::e2e
