#include <gtest/gtest.h>

#include <string>

#include "terminal/cell_writer.h"

namespace duo {
namespace {

// xterm-256color's strings, 25 rows of 80 columns, curses' modes (a line feed sent as it is).
TerminalStrings Xterm() {
  TerminalStrings s;
  s.cursorAddress = "\033[%i%p1%d;%p2%dH";
  s.columnAddress = "\033[%i%p1%dG";
  s.cursorRight = "\033[%p1%dC";
  s.cursorLeft = "\033[%p1%dD";
  s.cursorLeftOne = "\b";
  s.cursorDown = "\033[%p1%dB";
  s.cursorDownOne = "\n";
  s.cursorUp = "\033[%p1%dA";
  s.rowAddress = "\033[%i%p1%dd";
  s.lineFeedKeepsColumn = true;
  s.foreground = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  s.background = "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  s.plain = "\033(B\033[m";
  s.bold = "\033[1m";
  s.reverse = "\033[7m";
  s.eraseCharacters = "\033[%p1%dX";
  s.clearToLineEnd = "\033[K";
  s.backColourErase = true;
  s.autoMargin = true;
  s.wrapsAfterLastColumn = true;
  s.rows = 25;
  s.columns = 80;
  return s;
}

Drawn Text(wchar_t glyph, int foreground, int background) {
  return Drawn{Look{.foreground = foreground, .background = background}, glyph};
}

// A writer that has drawn a grey-on-black 'x' at row 19, column 25, as after a prompt.
CellWriter AfterPrompt(TerminalStrings strings = Xterm()) {
  CellWriter writer(strings);
  writer.AfterCurses();
  writer.Put(19, 25, Text(L'x', 7, 0));
  writer.Take();
  return writer;
}

TEST(CellWriter, AKeyInTheColoursInForceIsItsCharacterAlone) {
  CellWriter writer = AfterPrompt();
  writer.Put(19, 26, Text(L'Y', 7, 0));
  EXPECT_EQ(writer.Take(), "Y");
  writer.Put(19, 27, Text(L'\u2663', 7, 0));
  EXPECT_EQ(writer.Take(), "\u2663");
}

TEST(CellWriter, ColoursGoOutOnlyWhereTheyChangeAndTogetherWhereBothDo) {
  CellWriter writer = AfterPrompt();
  writer.Put(19, 26, Text(L'a', 4, 0));
  EXPECT_EQ(writer.Take(),
            "\033[34m"
            "a");
  writer.Put(19, 27, Text(L'b', 1, 7));
  EXPECT_EQ(writer.Take(),
            "\033[31;47m"
            "b");
  writer.Put(19, 28, Text(L'c', 1, 7));
  EXPECT_EQ(writer.Take(), "c");
  writer.Put(19, 29, Text(L'd', 11, 7));  // curses' numbers: 11 is bright yellow
  EXPECT_EQ(writer.Take(),
            "\033[93m"
            "d");
  // A blank needs its background only: the foreground in force stays for the next letter.
  writer.Put(19, 30, Text(L' ', 0, 0));
  writer.Put(19, 31, Text(L'e', 11, 0));
  EXPECT_EQ(writer.Take(),
            "\033[40m"
            " "
            "e");
}

TEST(CellWriter, AttributesAreResetOnlyToTurnThemOff) {
  CellWriter writer = AfterPrompt();
  const Drawn bold{Look{.foreground = 7, .background = 0, .bold = true}, L'B'};
  const Drawn reverse{Look{.reverse = true}, L'R'};
  writer.Put(19, 26, bold);
  EXPECT_EQ(writer.Take(),
            "\033[1m"
            "B");
  writer.Put(19, 27, Text(L'p', 7, 0));
  EXPECT_EQ(writer.Take(),
            "\033(B\033[m"
            "\033[37;40m"
            "p");
  writer.Put(19, 28, reverse);
  EXPECT_EQ(writer.Take(),
            "\033[7m"
            "R");
}

TEST(CellWriter, TheCursorTakesTheShortestWay) {
  struct Case {
    int row;
    int column;
    const char* bytes;
  };
  // From row 19, column 26 (the cursor after the prompt's 'x').
  const Case cases[] = {
      {19, 26, ""},        {19, 27, "\033[1C"},   {19, 25, "\b"},  {19, 0, "\r"},
      {19, 3, "\033[4G"},  {20, 26, "\n"},        {20, 0, "\n\r"}, {20, 24, "\n\b\b"},
      {24, 26, "\033[5B"}, {2, 11, "\033[3;12H"},
  };
  for (const Case& c : cases) {
    CellWriter writer = AfterPrompt();
    writer.MoveTo(c.row, c.column);
    EXPECT_EQ(writer.Take(), c.bytes) << c.row << "," << c.column;
  }
}

// A terminal with an address but no step right of a count (vt52, adm3a, sun, wy50): every move
// reaches its column, by single steps where they are shorter than the address.
TEST(CellWriter, WithoutACountedStepRightEveryMoveStillReachesItsColumn) {
  TerminalStrings vt52;
  vt52.cursorAddress = "\033Y%p1%' '%+%c%p2%' '%+%c";
  vt52.cursorRightOne = "\033C";
  vt52.cursorLeftOne = "\b";
  vt52.rows = 24;
  vt52.columns = 80;
  TerminalStrings adm3a = vt52;
  adm3a.cursorAddress = "\033=%p1%' '%+%c%p2%' '%+%c";
  adm3a.cursorRightOne = "\f";
  struct Case {
    const TerminalStrings* strings;
    int column;
    const char* bytes;
  };
  // From row 19, column 26.
  const Case cases[] = {
      {&vt52, 27, "\033C"}, {&vt52, 28, "\033Y3<"}, {&vt52, 3, "\033Y3#"}, {&vt52, 0, "\r"},
      {&vt52, 24, "\b\b"},  {&adm3a, 28, "\f\f"},   {&adm3a, 2, "\r\f\f"}, {&adm3a, 40, "\033=3H"},
  };
  for (const Case& c : cases) {
    CellWriter writer = AfterPrompt(*c.strings);
    writer.MoveTo(19, c.column);
    EXPECT_EQ(writer.Take(), c.bytes) << c.column;
  }
}

TEST(CellWriter, DelayMarkersAreNeverWritten) {
  TerminalStrings vt100 = Xterm();
  vt100.cursorAddress = "\033[%i%p1%d;%p2%dH$<5>";
  vt100.columnAddress.clear();
  vt100.cursorRightOne = "\033[C$<2>";
  vt100.reverse = "\033[7m$<2>";
  vt100.plain = "\033[m\017$<2>";
  vt100.clearToLineEnd = "\033[K$<3>";
  CellWriter writer = AfterPrompt(vt100);
  writer.Put(9, 25, Drawn{Look{.reverse = true}, L'T'});
  writer.Put(9, 26, Text(L'h', 7, 0));
  writer.MoveTo(9, 28);
  writer.Erase(9, 30, 50, Text(L' ', 7, 0), true);
  EXPECT_EQ(writer.Take(),
            "\033[10A\b"
            "\033[7mT"
            "\033[m\017\033[37;40mh"
            "\033[C"
            "\033[2C\033[K");
}

TEST(CellWriter, LineFeedsOnlyWhereTheyNeitherScrollNorReturn) {
  TerminalStrings translated = Xterm();
  translated.lineFeedKeepsColumn = false;  // ONLCR: a line feed also returns the carriage
  CellWriter writer = AfterPrompt(translated);
  writer.MoveTo(20, 26);
  EXPECT_EQ(writer.Take(), "\033[1B");

  CellWriter bottom(Xterm());
  bottom.AfterCurses();
  bottom.Put(24, 5, Text(L'x', 7, 0));
  bottom.Take();
  bottom.MoveTo(24, 0);
  EXPECT_EQ(bottom.Take(), "\r");
  bottom.MoveTo(23, 0);
  EXPECT_EQ(bottom.Take(), "\033[1A");
  bottom.MoveTo(24, 0);  // one row down, onto the last row: a line feed is still safe
  EXPECT_EQ(bottom.Take(), "\n");
}

TEST(CellWriter, OneRowDownIsTheEntrysOwnStep) {
  TerminalStrings cons25 = Xterm();
  cons25.cursorDownOne = "\033[B";  // its line feed is no capability of the entry
  CellWriter writer = AfterPrompt(cons25);
  writer.MoveTo(20, 26);
  EXPECT_EQ(writer.Take(), "\033[B");
  writer.MoveTo(21, 0);
  EXPECT_EQ(writer.Take(), "\033[B\r");
}

TEST(CellWriter, AfterTheLastColumnOnlyACarriageReturnOrAnAddressIsTrusted) {
  CellWriter writer(Xterm());
  writer.AfterCurses();
  writer.Put(3, 79, Text(L'z', 7, 0));
  writer.Take();
  writer.MoveTo(4, 0);
  EXPECT_EQ(writer.Take(), "\r\n");
  writer.Put(5, 79, Text(L'z', 7, 0));
  writer.MoveTo(5, 78);
  EXPECT_EQ(writer.Take(),
            "\n\033[80G"
            "z"
            "\r\033[79G");

  TerminalStrings early = Xterm();
  early.wrapsAfterLastColumn = false;  // writing the corner would scroll such a terminal
  CellWriter corner(early);
  corner.AfterCurses();
  corner.Put(24, 79, Text(L'z', 7, 0));
  EXPECT_EQ(corner.Take(), "");
}

TEST(CellWriter, BlanksGoWithOneEraseWhereTheTerminalErasesInTheBackground) {
  const Drawn black = Text(L' ', 7, 0);
  const Drawn grey = Text(L' ', 0, 7);
  CellWriter writer = AfterPrompt();
  EXPECT_TRUE(writer.Erase(19, 26, 54, black, true));
  EXPECT_EQ(writer.Take(), "\033[K");
  EXPECT_TRUE(writer.Erase(19, 26, 20, grey, false));
  EXPECT_EQ(writer.Take(),
            "\033[47m"
            "\033[20X");
  EXPECT_EQ(writer.Column(), 26);                      // an erase does not move the cursor
  EXPECT_FALSE(writer.Erase(19, 26, 5, grey, false));  // five blanks are shorter
  EXPECT_EQ(writer.Take(), "");

  TerminalStrings noBce = Xterm();
  noBce.backColourErase = false;
  CellWriter plain = AfterPrompt(noBce);
  EXPECT_FALSE(plain.Erase(19, 26, 54, black, true));
  EXPECT_EQ(plain.Take(), "");
}

TEST(CellWriter, AnUpdateThatReturnsFarSavesAndRestoresTheCursorAndItsColours) {
  TerminalStrings dec = Xterm();
  dec.saveCursor = "\0337";
  dec.restoreCursor = "\0338";
  CellWriter writer = AfterPrompt(dec);
  writer.BeginUpdate();
  writer.Put(2, 11, Text(L'A', 4, 7));
  writer.EndUpdateAt(19, 26);
  EXPECT_EQ(writer.Take(), "\0337\033[3;12H\033[34;47mA\0338");
  writer.Put(19, 26, Text(L'Y', 7, 0));  // where the cursor and the prompt's colours were
  EXPECT_EQ(writer.Take(), "Y");

  CellWriter near = AfterPrompt(dec);  // a short way back is cheaper than the bracket
  near.BeginUpdate();
  near.Put(19, 30, Text(L'B', 7, 0));
  near.EndUpdateAt(19, 26);
  EXPECT_EQ(near.Take(), "\033[4CB\033[5D");

  CellWriter top(dec);  // a prompt on the terminal's first row and column returns the same way
  top.AfterCurses();
  top.Put(0, 0, Text(L'x', 7, 0));
  top.Take();
  top.BeginUpdate();
  top.Put(2, 11, Text(L'A', 4, 7));
  top.EndUpdateAt(0, 1);
  EXPECT_EQ(top.Take(), "\0337\033[3;12H\033[34;47mA\0338");

  CellWriter other = AfterPrompt(Xterm());  // no save and restore known: the move itself
  other.BeginUpdate();
  other.Put(2, 11, Text(L'A', 7, 0));
  other.EndUpdateAt(19, 26);
  EXPECT_EQ(other.Take(), "\033[3;12HA\033[20;27H");
}

TEST(CellWriter, WhatLooksAlike) {
  EXPECT_TRUE(LooksAlike(Text(L' ', 7, 0), Text(L' ', 14, 0)));  // a blank's foreground
  EXPECT_FALSE(LooksAlike(Text(L' ', 7, 0), Text(L' ', 7, 7)));
  EXPECT_FALSE(LooksAlike(Text(L'a', 7, 0), Text(L'a', 14, 0)));
  EXPECT_FALSE(LooksAlike(Text(L'a', 7, 0), Text(L'b', 7, 0)));
  const Drawn hidden{Look{.blank = true}, L'a'};  // no colours: a letter in its own background
  const Drawn reversed{Look{.reverse = true, .blank = true}, L'a'};
  EXPECT_TRUE(LooksAlike(hidden, Drawn{Look{}, L' '}));
  EXPECT_FALSE(LooksAlike(hidden, reversed));
}

}  // namespace
}  // namespace duo
