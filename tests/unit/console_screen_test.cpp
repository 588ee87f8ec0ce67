/*
 * Checks what printing, clearing and scrolling do to the 25 by 80 screen and its cursor. Each test
 * places the cursor, sets colours where they matter, prints, and reads the result back through
 * View. Two rules run through the cases: a text that reaches column 80 leaves the cursor at
 * kPastLastColumn until more is written, and row 25 stays out of the scrolling.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/fakes.h"

namespace duo {
namespace {

using test::Rig;
using test::RowText;
using test::TextAt;

struct Cursor {
  int row;
  int column;
};

// GoogleTest builds a new fixture for each test, so rig starts clean. The table-driven tests make
// their own Rig per row, since one row's output would otherwise disturb the next.
class ConsoleWriting : public ::testing::Test {
 protected:
  Cursor At() const { return {rig.console.View().cursorRow, rig.console.View().cursorColumn}; }
  Rig rig;
};

// Columns 75 to 80 hold six characters, so a text of seven moves whole to row 6 and leaves the
// cursor in column 8. A text of 85 fits no row, so it fills row 5 and puts five characters on row
// 6. Eighty characters with a line end reach row 6, not row 7, because the pending wrap and the
// line end do not add up.
TEST_F(ConsoleWriting, WrapAndLineEndRules) {
  struct Case {
    const char* name;
    int column;
    int length;
    EndLine endLine;
    Cursor textStart;
    Cursor after;
  };
  // From row 5; texts of `length` letters.
  const Case cases[] = {
      {"80 from column 1 with end line", 1, 80, EndLine::Yes, {5, 1}, {6, 1}},
      {"80 from column 1 without end line", 1, 80, EndLine::No, {5, 1}, {5, kPastLastColumn}},
      {"fits exactly to column 80", 75, 6, EndLine::No, {5, 75}, {5, kPastLastColumn}},
      {"one too long moves first", 75, 7, EndLine::No, {6, 1}, {6, 8}},
      {"longer than a row wraps by character", 1, 85, EndLine::No, {5, 1}, {6, 6}},
      {"empty text with end line", 30, 0, EndLine::Yes, {5, 30}, {6, 1}},
      {"empty text without end line", 30, 0, EndLine::No, {5, 30}, {5, 30}},
  };
  for (const auto& c : cases) {
    Rig fresh;
    fresh.console.MoveCursor(5, c.column);
    fresh.console.PrintText(std::string(c.length, 'x'), c.endLine);
    const Screen& screen = fresh.console.View();
    EXPECT_EQ(screen.cursorRow, c.after.row) << c.name;
    EXPECT_EQ(screen.cursorColumn, c.after.column) << c.name;
    if (c.length > 0) {
      EXPECT_EQ(screen.At(c.textStart.row, c.textStart.column).code, 'x') << c.name;
      // An empty row 5 proves that the text was moved as a whole and not split.
      if (c.textStart.row == 6) {
        EXPECT_EQ(RowText(screen, 5).find('x'), std::string::npos) << c.name;
      }
    }
  }
}

// Printing an empty text does not trigger the pending wrap; the next real character does, and
// lands in row 4, column 1.
TEST_F(ConsoleWriting, CharacterDuePastColumn80GoesToNextRow) {
  rig.console.MoveCursor(3, 80);
  rig.console.PrintText("a", EndLine::No);
  EXPECT_EQ(At().column, kPastLastColumn);
  rig.console.PrintText("", EndLine::No);
  EXPECT_EQ(At().row, 3);
  rig.console.PrintText("b", EndLine::No);
  EXPECT_EQ(rig.console.View().At(4, 1).code, 'b');
  EXPECT_EQ(At().row, 4);
  EXPECT_EQ(At().column, 2);
}

// Colours are stored with each cell as it is written, so the later SetColour changes neither the
// letters nor the untouched cell beside them.
TEST_F(ConsoleWriting, TextTakesTheColoursInForce) {
  rig.console.SetColour(14, 1);
  rig.console.MoveCursor(2, 3);
  rig.console.PrintText("ab", EndLine::No);
  rig.console.SetColour(4, 0);
  EXPECT_EQ(rig.console.View().At(2, 3), (Cell{'a', 14, 1}));
  EXPECT_EQ(rig.console.View().At(2, 4), (Cell{'b', 14, 1}));
  EXPECT_EQ(rig.console.View().At(2, 5), (Cell{' ', 7, 0}));
}

TEST_F(ConsoleWriting, ClearScreenUsesTheColoursInForceAndHomesTheCursor) {
  rig.console.MoveCursor(25, 80);
  rig.console.PrintText("z", EndLine::No);
  rig.console.SetColour(14, 2);
  rig.console.ClearScreen();
  for (const Cell& cell : rig.console.View().cells) {
    // ASSERT stops at the first wrong cell instead of reporting the same failure for the whole
    // screen.
    ASSERT_EQ(cell, (Cell{' ', 14, 2}));
  }
  EXPECT_EQ(At().row, 1);
  EXPECT_EQ(At().column, 1);
}

TEST_F(ConsoleWriting, LineEndOnRow24ScrollsRows1To24Only) {
  rig.console.MoveCursor(1, 1);
  rig.console.PrintText("top", EndLine::No);
  rig.console.MoveCursor(2, 1);
  rig.console.PrintText("second", EndLine::No);
  rig.console.MoveCursor(25, 1);
  rig.console.PrintText("bottom", EndLine::No);
  rig.console.SetColour(2, 4);
  rig.console.MoveCursor(24, 1);
  rig.console.PrintText("last", EndLine::Yes);
  const Screen& screen = rig.console.View();
  EXPECT_EQ(TextAt(screen, 1, 1, 6), "second");
  EXPECT_EQ(TextAt(screen, 23, 1, 4), "last");
  EXPECT_EQ(RowText(screen, 24), std::string(80, ' '));
  // Column 40 lies beyond any text printed here, so its colours show that the row brought in by
  // the scroll is filled with those in force.
  EXPECT_EQ(screen.At(24, 40), (Cell{' ', 2, 4}));
  EXPECT_EQ(TextAt(screen, 25, 1, 6), "bottom");
  EXPECT_EQ(At().row, 24);
  EXPECT_EQ(At().column, 1);
}

// The count is taken modulo 80, so 80 prints nothing and 85 prints 5, while a negative count
// prints nothing.
TEST_F(ConsoleWriting, PrintBlanksCounts) {
  struct Case {
    int count;
    int blanks;
  };
  for (auto c : {Case{3, 3}, Case{0, 0}, Case{-5, 0}, Case{79, 79}, Case{80, 0}, Case{85, 5}}) {
    Rig fresh;
    fresh.console.MoveCursor(1, 1);
    // A row full of letters makes each printed blank visible and shows where they stop.
    fresh.console.PrintText(std::string(80, 'x'), EndLine::No);
    fresh.console.MoveCursor(1, 1);
    fresh.console.SetColour(0, 0);
    fresh.console.PrintBlanks(c.count);
    const Screen& screen = fresh.console.View();
    EXPECT_EQ(RowText(screen, 1), std::string(c.blanks, ' ') + std::string(80 - c.blanks, 'x'))
        << c.count;
    EXPECT_EQ(screen.cursorColumn, 1 + c.blanks) << c.count;
    if (c.blanks > 0) {
      EXPECT_EQ(screen.At(1, 1), (Cell{' ', 0, 0}));
    }
  }
}

TEST_F(ConsoleWriting, NumbersUseTheNumberFormat) {
  rig.console.MoveCursor(3, 10);
  rig.console.PrintNumber(39, EndLine::No);
  EXPECT_EQ(TextAt(rig.console.View(), 3, 10, 4), " 39 ");
  EXPECT_EQ(At().column, 14);
}

// The codes are below 32 or above 127. They must be stored unchanged, with no control action, and
// 221 must not turn into -35 where char is signed.
TEST_F(ConsoleWriting, CodePageCodesAreKeptAsCodes) {
  rig.console.MoveCursor(1, 1);
  rig.console.PrintText("\x03\x04\x05\x06\xDD\xDE", EndLine::No);
  const Screen& screen = rig.console.View();
  const int codes[] = {3, 4, 5, 6, 221, 222};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(screen.At(1, 1 + i).code, codes[i]);
  }
}

}  // namespace
}  // namespace duo
