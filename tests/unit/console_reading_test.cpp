#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/fakes.h"

namespace duo {
namespace {

using test::Rig;
using test::RowText;
using test::TextAt;

// Fills a text out to a whole 80-column row. The text must not be longer than 80 characters, since
// the unsigned subtraction would wrap round.
std::string Padded(std::string text) {
  return text + std::string(80 - text.size(), ' ');
}

// The prompt is 24 characters long, so the question mark falls in column 25, a blank in 26 and the
// typed 5 in 27. ENTER then moves the cursor to the start of row 15.
TEST(ConsoleReading, PromptEchoAndColours) {
  Rig rig;
  rig.console.MoveCursor(14, 1);
  rig.console.SetColour(2, 0);
  rig.keyboard.TypeLine("5");
  EXPECT_EQ(rig.console.AskNumber("EVEN PAIR (Last number) "), 5.0f);
  const Screen& screen = rig.console.View();
  EXPECT_EQ(RowText(screen, 14), Padded("EVEN PAIR (Last number) ? 5"));
  EXPECT_EQ(screen.At(14, 25), (Cell{'?', 2, 0}));
  EXPECT_EQ(screen.At(14, 27), (Cell{'5', 2, 0}));
  EXPECT_EQ(screen.cursorRow, 15);
  EXPECT_EQ(screen.cursorColumn, 1);
  EXPECT_FALSE(screen.cursorVisible);
}

TEST(ConsoleReading, CursorShowsOnlyWhileALineIsTyped) {
  Rig rig;
  bool visibleAtKey = false;
  int columnAtKey = 0;
  int colourAtKey = 0;
  // The hook samples the display and not the console, so the values are right only if the cursor
  // was shown before the console asked for a key.
  rig.keyboard.beforeKey = [&] {
    visibleAtKey = rig.display.shown.cursorVisible;
    columnAtKey = rig.display.shown.cursorColumn;
    colourAtKey = rig.display.shown.cursorForeground;
  };
  rig.keyboard.TypeLine("");
  rig.console.MoveCursor(20, 1);
  rig.console.SetColour(14, 0);
  rig.console.AskText("Need Instructions (Y/N) ");
  EXPECT_TRUE(visibleAtKey);
  EXPECT_EQ(columnAtKey, 27);
  EXPECT_EQ(colourAtKey, 14);  // the typed characters' colour, not the blank's under the cursor
  EXPECT_FALSE(rig.console.View().cursorVisible);
}

TEST(ConsoleReading, EditingKeys) {
  struct Case {
    const char* name;
    std::string keys;
    std::string reply;
    std::string row;  // row 20 afterwards
  };
  // In the third row the literal is split before the "b", because "\x7fb" would be read as one
  // longer hexadecimal escape.
  const Case cases[] = {
      {"backspace removes the last character", "ab\bc", "ac", "Q? ac"},
      {"backspace on an empty line keeps the prompt", "\b\bz", "z", "Q? z"},
      {"other keys type nothing",
       "a\x1b\x01\x7f"
       "b",
       "ab", "Q? ab"},
      {"empty line", "", "", "Q? "},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.keyboard.TypeLine(c.keys);
    rig.console.MoveCursor(20, 1);
    EXPECT_EQ(rig.console.AskText("Q"), c.reply) << c.name;
    EXPECT_EQ(RowText(rig.console.View(), 20), Padded(c.row)) << c.name;
  }
}

TEST(ConsoleReading, BackspaceFollowsTheEchoBackAcrossARowEnd) {
  Rig rig;
  // The prompt takes columns 1-3, so 77 characters end in column 80 and the 78th is on row 6.
  rig.keyboard.TypeLine(std::string(78, 'x') + "\b\b" + "y");
  rig.console.MoveCursor(5, 1);
  std::string reply = rig.console.AskText("Q");
  EXPECT_EQ(reply, std::string(76, 'x') + "y");
  const Screen& screen = rig.console.View();
  // The two backspaces remove the character on row 6 and then the one in column 80 of row 5, where
  // the "y" takes its place.
  EXPECT_EQ(screen.At(5, 80).code, 'y');
  EXPECT_EQ(RowText(screen, 6), std::string(80, ' '));
}

// The 8 and the 9 come after the line is full, so each is dropped with a bell, and ENTER still
// accepts the first 255 characters.
TEST(ConsoleReading, ALineHoldsAt255CharactersAndRingsForMore) {
  Rig rig;
  rig.keyboard.TypeLine(std::string(255, '7') + "89");
  rig.console.MoveCursor(1, 1);
  std::string reply = rig.console.AskText("");
  EXPECT_EQ(reply, std::string(255, '7'));
  EXPECT_EQ(rig.speaker.bells.size(), 2u);
}

// The longest line typed on the bottom row scrolls the screen three times; rubbed out whole, the
// part of its echo that scrolled off the top is never written to, and the cursor never leaves
// the screen.
TEST(ConsoleReading, ALongLineRubbedOutAfterItScrolledStaysOnTheScreen) {
  Rig rig;
  int highestCursor = kTextRows;
  rig.keyboard.beforeKey = [&] {
    highestCursor = std::min(highestCursor, rig.display.shown.cursorRow);
  };
  rig.keyboard.TypeLine(std::string(kMaxLineLength, '7') + std::string(kMaxLineLength, '\b') + "5");
  rig.console.MoveCursor(kTextRows, 1);
  EXPECT_EQ(rig.console.AskText("Q"), "5");
  EXPECT_GE(highestCursor, 1);
  const Screen& screen = rig.console.View();
  // The prompt's row went three rows up with the echo; its other rows are rubbed out, and the 5
  // is typed after the prompt.
  EXPECT_EQ(RowText(screen, kTextRows - 3), Padded("Q? 5"));
  for (int row = kTextRows - 2; row <= kTextRows; ++row) {
    EXPECT_EQ(RowText(screen, row), Padded("")) << row;
  }
}

// The refused line stays on row 14, row 15 is left blank, the message takes row 16 and the prompt
// returns on row 17, still in the colours in force.
TEST(ConsoleReading, RefusedLinesAreAskedAgainTwoRowsDown) {
  struct Case {
    const char* name;
    bool number;
    std::string bad;
  };
  const Case cases[] = {
      {"letters for a number", true, "abc"},
      {"a comma in a number", true, "1,2"},
      {"a comma in a text", false, "y,n"},
      {"characters after a closing quote", false, "\"y\"n"},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.keyboard.TypeLine(c.bad);
    rig.keyboard.TypeLine("7");
    rig.console.MoveCursor(14, 1);
    rig.console.SetColour(2, 0);
    if (c.number) {
      EXPECT_EQ(rig.console.AskNumber("N "), 7.0f) << c.name;
    } else {
      EXPECT_EQ(rig.console.AskText("N "), "7") << c.name;
    }
    const Screen& screen = rig.console.View();
    EXPECT_EQ(RowText(screen, 14), Padded("N ? " + c.bad)) << c.name;
    EXPECT_EQ(RowText(screen, 15), Padded("")) << c.name;
    EXPECT_EQ(RowText(screen, 16), Padded("Redo from start")) << c.name;
    EXPECT_EQ(screen.At(16, 1), (Cell{'R', 2, 0})) << c.name;
    EXPECT_EQ(RowText(screen, 17), Padded("N ? 7")) << c.name;
    EXPECT_EQ(screen.cursorRow, 18) << c.name;
  }
}

TEST(ConsoleReading, RefusalNearTheBottomScrolls) {
  Rig rig;
  rig.console.MoveCursor(1, 1);
  rig.console.PrintText("first row", EndLine::No);
  rig.keyboard.TypeLine("x");
  rig.keyboard.TypeLine("3");
  rig.console.MoveCursor(23, 1);
  EXPECT_EQ(rig.console.AskNumber("N"), 3.0f);
  const Screen& screen = rig.console.View();
  // Typed on 23; the skipped row, "Redo from start", the new prompt and its ENTER each scroll.
  EXPECT_EQ(RowText(screen, 20), Padded("N? x"));
  // The refused line has moved up three rows, from 23 to 20, and the blank row between it and the
  // message is kept.
  EXPECT_EQ(RowText(screen, 21), Padded(""));
  EXPECT_EQ(RowText(screen, 22), Padded("Redo from start"));
  EXPECT_EQ(RowText(screen, 23), Padded("N? 3"));
  EXPECT_EQ(RowText(screen, 24), Padded(""));
  EXPECT_EQ(RowText(screen, 1), Padded(""));  // "first row" has scrolled away
  EXPECT_EQ(screen.cursorRow, 24);
}

// The keys run out without an ENTER, so the half-typed "ab" is not returned as a reply. The cursor
// must be hidden on the display itself before the exception leaves AskText.
TEST(ConsoleReading, EndOfInputEndsTheSession) {
  Rig rig;
  rig.keyboard.Type("ab");
  EXPECT_THROW(rig.console.AskText("Q"), SessionEnd);
  EXPECT_FALSE(rig.display.shown.cursorVisible);
}

}  // namespace
}  // namespace duo
