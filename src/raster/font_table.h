#pragma once

// The character set's glyphs for drawing cells as pixels, made at build time.

#include <array>
#include <cstdint>

namespace duo::raster {

inline constexpr int kGlyphRows = 16;
inline constexpr int kFontBytes = 256 * kGlyphRows;

// The glyphs of code page 437, 16 rows each, generated at build time from the console font (see
// cmake/font.cmake).
extern const std::array<std::uint8_t, kFontBytes> kFontTable;

}  // namespace duo::raster
