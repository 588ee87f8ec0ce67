/*
 * Builds the banner's rows of text from block letters and keeps them for the whole run. The first
 * call joins the glyphs row by row, and later calls hand out the same strings.
 */
#include "table/banner.h"

#include <string_view>
#include <vector>

namespace duo {
namespace {

using Glyph = std::array<std::string_view, kBannerRows>;

constexpr Glyph kD = {"IIII ", "I   I", "I   I", "I   I", "IIII "};
constexpr Glyph kU = {"I   I", "I   I", "I   I", "I   I", "IIIII"};
constexpr Glyph kO = {"IIIII", "I   I", "I   I", "I   I", "IIIII"};
constexpr Glyph kHyphen = {"   ", "   ", "III", "   ", "   "};
constexpr Glyph kR = {"IIII ", "I   I", "IIII ", "I  I ", "I   I"};
constexpr Glyph kP = {"IIII ", "I   I", "IIII ", "I    ", "I    "};

constexpr std::string_view kGap = "  ";

std::array<std::string, kBannerRows> BuildBanner() {
  const std::vector<const Glyph*> word = {&kD, &kU, &kO, &kHyphen, &kD, &kR, &kO, &kP};
  std::array<std::string, kBannerRows> rows;
  for (int row = 0; row < kBannerRows; ++row) {
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (i > 0) {
        rows[row] += kGap;
      }
      rows[row] += (*word[i])[row];
    }
    // Trailing blanks go, so rows differ in length: the full width is 7 * 5 + 3 + 7 * 2 = 52, but
    // the last two rows end after 48.
    rows[row].erase(rows[row].find_last_not_of(' ') + 1);
  }
  return rows;
}

}  // namespace

const std::array<std::string, kBannerRows>& BannerRows() {
  static const std::array<std::string, kBannerRows> rows = BuildBanner();
  return rows;
}

}  // namespace duo
