#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "charset/glyphs.h"

namespace duo {
namespace {

TEST(TerminalGlyphs, GameSymbolsInUnicodeAndAsciiStandIns) {
  struct Case {
    std::uint8_t code;
    wchar_t unicode;
    wchar_t ascii;
  };
  const Case cases[] = {
      {3, L'♥', L'H'}, {4, L'♦', L'D'},   {5, L'♣', L'C'},
      {6, L'♠', L'S'}, {221, L'▌', L'['}, {222, L'▐', L']'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(GlyphOf(c.code, true), c.unicode);
    EXPECT_EQ(GlyphOf(c.code, false), c.ascii);
  }
}

TEST(TerminalGlyphs, PrintableAsciiIsItselfAndOtherCodesAreVisible) {
  for (std::uint8_t code : {' ', 'A', 'z', '0', '?', '~'}) {
    EXPECT_EQ(GlyphOf(code, true), static_cast<wchar_t>(code));
    EXPECT_EQ(GlyphOf(code, false), static_cast<wchar_t>(code));
  }
  // Control codes and the rest of code page 437 are never written by the game; they must still
  // not reach the terminal as control characters or bytes of another character set.
  for (std::uint8_t code : {0, 1, 7, 10, 27, 127, 128, 200, 255}) {
    EXPECT_EQ(GlyphOf(code, true), L'?') << static_cast<int>(code);
    EXPECT_EQ(GlyphOf(code, false), L'?') << static_cast<int>(code);
  }
}

TEST(TerminalGlyphs, AsciiStandInsTellTheSuitsApart) {
  std::set<wchar_t> suits;
  for (std::uint8_t code = 3; code <= 6; ++code) {
    wchar_t standIn = GlyphOf(code, false);
    EXPECT_TRUE(standIn > L' ' && standIn < 0x7F);
    suits.insert(standIn);
  }
  EXPECT_EQ(suits.size(), 4U);
}

}  // namespace
}  // namespace duo
