// Whole runs of the real program in a real terminal: every screen compared cell for cell, colours
// included, with what the game shows on fakes after the same keys.
#include <gtest/gtest.h>

#include <string>

#include "game_terminal.h"

namespace duo::e2e {
namespace {

struct Colour {
  int foreground;
  int background;
};

testing::AssertionResult CellIs(const Snapshot& shot, int row, int column, const std::string& text,
                                Colour colour) {
  const PaneCell& cell = shot.grid.At(row, column);
  SeenColours seen = Seen(cell);
  if (cell.text == text && seen.foreground == colour.foreground &&
      seen.background == colour.background) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "row " << row << " column " << column << " shows '" << cell.text << "' in "
         << seen.foreground << " on " << seen.background << ", want '" << text << "' in "
         << colour.foreground << " on " << colour.background;
}

bool RowStartsWith(const Snapshot& shot, int row, const std::string& text) {
  return RowText(shot.grid, row).rfind(text, 0) == 0;
}

constexpr Colour kGrey{7, 0};
constexpr Colour kRedOnCard{4, 7};
constexpr Colour kBlackOnCard{0, 7};
constexpr Colour kBlueOnCard{1, 7};
constexpr Colour kGreen{2, 0};

// The deal from 12:34:56.50 opens with the king of spades (passed over), the two of clubs and
// the three of diamonds: the first question comes with 2C and 3D on the table.
TEST(WholeRun, TwoGamesFromTheFixedTimeOfDayThenTheShellAsItWas) {
  GameTerminal terminal;
  Play play(terminal);
  ASSERT_TRUE(play.Shows());
  Snapshot title = terminal.Capture();
  EXPECT_EQ(RowText(title.grid, 10).substr(25, 30), "The Solitaire Game of DUO-DROP");
  EXPECT_TRUE(CellIs(title, 10, 26, "T", kGrey));

  ASSERT_TRUE(play.Type("y\r"));
  EXPECT_TRUE(RowStartsWith(terminal.Capture(), 6, "the player to determine whether the card"));

  ASSERT_TRUE(play.Type("y\r"));
  Snapshot table = terminal.Capture();
  EXPECT_TRUE(CellIs(table, 5, 2, "2", kBlackOnCard));
  EXPECT_TRUE(CellIs(table, 7, 4, "\u2663", kBlackOnCard));
  EXPECT_TRUE(CellIs(table, 5, 10, "\u258c", kBlueOnCard));
  EXPECT_TRUE(CellIs(table, 5, 16, "\u2590", kBlueOnCard));
  EXPECT_TRUE(CellIs(table, 5, 11, "3", kRedOnCard));
  EXPECT_TRUE(CellIs(table, 7, 13, "\u2666", kRedOnCard));
  EXPECT_TRUE(CellIs(table, 14, 1, "E", kGreen));

  struct Refusal {
    const char* keys;
    const char* message;
  };
  for (Refusal refusal : {Refusal{"2\r", "NOT AN EVEN PAIR"}, Refusal{"9\r", "WE DON'T HAVE A  9"},
                          Refusal{"5\r", "NOT LAST TWO CARDS"}}) {
    SCOPED_TRACE(refusal.keys);
    play.Send(refusal.keys);
    Snapshot shown;
    EXPECT_TRUE(terminal.WaitFor(
        [&](const Snapshot& s) { return RowStartsWith(s, 16, refusal.message); }, &shown))
        << DescribeGrid(shown.grid);
    EXPECT_TRUE(CellIs(shown, 16, 1, std::string(1, refusal.message[0]), {4, 0}));
    ASSERT_TRUE(play.Settle());
  }
  ASSERT_TRUE(play.Type("\r"));   // passes; the ace of diamonds follows in place 3
  ASSERT_TRUE(play.Type("3\r"));  // 3 + 1: the pair in places 2 and 3 goes
  ASSERT_TRUE(play.PassUntilGameOver());
  EXPECT_NE(RowText(terminal.Capture().grid, 15).find("-- "), std::string::npos);

  ASSERT_TRUE(play.Type("y\r"));
  ASSERT_TRUE(play.PassUntilGameOver());
  terminal.Type("n\r");
  EXPECT_EQ(terminal.WaitForStatus(), 0);
  EXPECT_TRUE(terminal.ShellRestored());
  EXPECT_EQ(terminal.Capture().raw.find("DUO-DROP"), std::string::npos);
}

TEST(WholeRun, NoAtTheReadyQuestionEndsWithoutAGame) {
  GameTerminal terminal;
  Play play(terminal);
  ASSERT_TRUE(play.Shows());
  ASSERT_TRUE(play.Type(" y \r"));
  terminal.Type("n\r");
  EXPECT_EQ(terminal.WaitForStatus(), 0);
  EXPECT_TRUE(terminal.ShellRestored());
}

}  // namespace
}  // namespace duo::e2e
