/*
 * Maps a cell's code to a wide character and encodes characters as UTF-8. The two steps are
 * independent, so a caller can use the glyph without encoding it.
 */
#include "charset/glyphs.h"

namespace duo {
namespace {

struct Special {
  std::uint8_t code;
  wchar_t glyph;
  wchar_t standIn;
};

constexpr Special kSpecials[] = {
    {3, L'\u2665', L'H'},    // heart
    {4, L'\u2666', L'D'},    // diamond
    {5, L'\u2663', L'C'},    // club
    {6, L'\u2660', L'S'},    // spade
    {221, L'\u258C', L'['},  // left half block: a card's left edge
    {222, L'\u2590', L']'},  // right half block: a card's right edge
};

}  // namespace

wchar_t GlyphOf(std::uint8_t code, bool unicode) {
  // Printable ASCII has the same codes in code page 437, so it needs no table entry and ignores
  // `unicode`.
  if (code >= 0x20 && code < 0x7F) {
    return static_cast<wchar_t>(code);
  }
  for (const Special& special : kSpecials) {
    if (special.code == code) {
      return unicode ? special.glyph : special.standIn;
    }
  }
  return L'?';
}

void AppendUtf8(std::string& text, char32_t c) {
  if (c < 0x80) {
    text.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (c >> 6)));
    text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    // Three bytes carry 4, 6 and 6 bits: the heart, U+2665, becomes E2 99 A5.
    text.push_back(static_cast<char>(0xE0 | (c >> 12)));
    text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace duo
