/*
 * Checks how text-mode cells turn into what curses can show. ChooseColourMode picks a mode from
 * the wish and the terminal's abilities, LookOf translates a cell's colours under that mode, and
 * PairTable numbers the combinations of foreground and background. The tests start no curses
 * screen: they pass plain numbers and take only the colour constants from curses.h.
 */
#include <curses.h>
#include <gtest/gtest.h>

#include "terminal/palette.h"

namespace duo {
namespace {

// The casts are needed because brace initialisation refuses to narrow an int variable to a byte.
// 'x' is a visible glyph, so a blank look can come only from the colours.
Cell Colours(int foreground, int background) {
  return Cell{'x', static_cast<std::uint8_t>(foreground), static_cast<std::uint8_t>(background)};
}

TEST(TerminalPalette, ModeFollowsWishAndTerminal) {
  struct Case {
    bool wanted;
    bool hasColours;
    int colours;
    int pairs;
    ColourMode mode;
  };
  // A refused wish wins over 256 colours, and a terminal that reports colours but has just 2 of
  // them is treated as having none.
  const Case cases[] = {
      {true, true, 256, 65536, ColourMode::Sixteen}, {true, true, 16, 256, ColourMode::Sixteen},
      {true, true, 8, 64, ColourMode::Eight},        {false, true, 256, 65536, ColourMode::None},
      {true, false, 0, 0, ColourMode::None},         {true, true, 2, 2, ColourMode::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseColourMode(c.wanted, c.hasColours, c.colours, c.pairs), c.mode)
        << c.wanted << c.hasColours << " " << c.colours << " " << c.pairs;
  }
}

// Text-mode order differs from curses' order: blue and red, cyan and brown swap places.
TEST(TerminalPalette, TextModeColoursMapToCursesColours) {
  struct Case {
    int foreground;
    int background;
    Look sixteen;
    Look eight;
  };
  // Swapping the lowest and third bits converts a colour: 6 (binary 110) becomes 3, COLOR_YELLOW.
  // Colours 8 to 15 are the bright ones: 14 is 8 + 6, so Sixteen gives 3 + 8 = 11, while Eight
  // gives 3 with bold, the third value in Look.
  const Case cases[] = {
      {7, 0, {COLOR_WHITE, COLOR_BLACK}, {COLOR_WHITE, COLOR_BLACK}},
      {1, 7, {COLOR_BLUE, COLOR_WHITE}, {COLOR_BLUE, COLOR_WHITE}},
      {4, 7, {COLOR_RED, COLOR_WHITE}, {COLOR_RED, COLOR_WHITE}},
      {3, 6, {COLOR_CYAN, COLOR_YELLOW}, {COLOR_CYAN, COLOR_YELLOW}},
      {2, 5, {COLOR_GREEN, COLOR_MAGENTA}, {COLOR_GREEN, COLOR_MAGENTA}},
      {0, 1, {COLOR_BLACK, COLOR_BLUE}, {COLOR_BLACK, COLOR_BLUE}},
      {14, 4, {COLOR_YELLOW + 8, COLOR_RED}, {COLOR_YELLOW, COLOR_RED, true}},
      {12, 0, {COLOR_RED + 8, COLOR_BLACK}, {COLOR_RED, COLOR_BLACK, true}},
      {9, 0, {COLOR_BLUE + 8, COLOR_BLACK}, {COLOR_BLUE, COLOR_BLACK, true}},
      {8, 0, {COLOR_BLACK + 8, COLOR_BLACK}, {COLOR_BLACK, COLOR_BLACK, true}},
      {15, 0, {COLOR_WHITE + 8, COLOR_BLACK}, {COLOR_WHITE, COLOR_BLACK, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.foreground << " on " << c.background);
    EXPECT_EQ(LookOf(Colours(c.foreground, c.background), ColourMode::Sixteen), c.sixteen);
    EXPECT_EQ(LookOf(Colours(c.foreground, c.background), ColourMode::Eight), c.eight);
  }
}

TEST(TerminalPalette, WithoutColourCardFacesAreReversedAndInvisibleTextStaysInvisible) {
  struct Case {
    int foreground;
    int background;
    bool reverse;
    bool blank;
  };
  // Background 7 sets reverse, and equal foreground and background set blank. The two are
  // independent: 7 on 7 gets both, so hidden text on a card keeps the card's reversed face.
  const Case cases[] = {
      {7, 0, false, false},                        // ordinary text
      {14, 0, false, false}, {1, 7, true, false},  // a card's edge
      {4, 7, true, false},                         // a red rank on a card
      {0, 0, false, true},                         // erased
      {7, 7, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.foreground << " on " << c.background);
    const Look look = LookOf(Colours(c.foreground, c.background), ColourMode::None);
    // Without colour both fields hold -1, a number that no curses colour has.
    EXPECT_EQ(look.foreground, -1);
    EXPECT_EQ(look.background, -1);
    EXPECT_FALSE(look.bold);
    EXPECT_EQ(look.reverse, c.reverse);
    EXPECT_EQ(look.blank, c.blank);
  }
}

TEST(TerminalPalette, PairsAreHandedOutOnceEachUntilTheyRunOut) {
  PairTable table(3);  // pair 0 is the terminal's own, so two are free
  PairTable::Slot first = table.PairFor(COLOR_WHITE, COLOR_BLACK);
  PairTable::Slot second = table.PairFor(COLOR_BLUE, COLOR_WHITE);
  EXPECT_TRUE(first.fresh);
  EXPECT_TRUE(second.fresh);
  EXPECT_EQ(first.pair, 1);
  EXPECT_EQ(second.pair, 2);

  // A repeated request returns the number given before with fresh false, so the caller can tell a
  // new pair from one already handed out.
  PairTable::Slot again = table.PairFor(COLOR_WHITE, COLOR_BLACK);
  EXPECT_EQ(again.pair, 1);
  EXPECT_FALSE(again.fresh);

  // A full table falls back to pair 0 without calling it fresh, so the terminal's own pair is not
  // mistaken for a new one. Combinations stored earlier are still found, as the last check shows.
  PairTable::Slot none = table.PairFor(COLOR_RED, COLOR_WHITE);
  EXPECT_EQ(none.pair, 0);
  EXPECT_FALSE(none.fresh);
  EXPECT_EQ(table.PairFor(COLOR_BLUE, COLOR_WHITE).pair, 2);
}

}  // namespace
}  // namespace duo
