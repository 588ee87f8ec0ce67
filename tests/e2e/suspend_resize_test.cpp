// The terminal taken away for a while and given back: suspended to the shell and brought back with
// fg, or shrunk below the game's size and grown again. Either way the same question waits, with
// what was typed so far, and the screen comes back cell for cell.
#include <gtest/gtest.h>

#include <string>

#include "game_terminal.h"

namespace duo::e2e {
namespace {

// Skips the instructions; at the first pair question types a 4 without ENTER.
testing::AssertionResult ReachHalfTypedAnswer(Play& play) {
  if (auto title = play.Shows(); !title) {
    return title;
  }
  if (auto table = play.Type("n\r"); !table) {
    return table;
  }
  return play.Type("4");
}

TEST(Suspend, CtrlZGivesTheShellItsTerminalAndFgBringsTheQuestionBack) {
  GameTerminal terminal;
  Play play(terminal);
  ASSERT_TRUE(ReachHalfTypedAnswer(play));
  terminal.tmux().SendKeys({"C-z"});
  // The shell reports the job stopped (128 + SIGTSTP) and takes its modes while it is.
  EXPECT_EQ(terminal.WaitForStatus(), 148);
  EXPECT_TRUE(terminal.ShellRestored());

  terminal.Shell("fg");
  EXPECT_TRUE(play.Shows());
  EXPECT_TRUE(play.Type("\b\r"));  // the 4 is still on the line: rubbed out, then a pass
}

std::string ScreenText(const Snapshot& shot) {
  std::string text;
  for (int row = 1; row <= shot.grid.rows; ++row) {
    text += RowText(shot.grid, row) + "\n";
  }
  return text;
}

TEST(Resize, TooSmallShowsTheSizesAndBigEnoughAgainGoesOnWhereItWas) {
  GameTerminal terminal;
  Play play(terminal);
  ASSERT_TRUE(ReachHalfTypedAnswer(play));
  terminal.tmux().Resize(60, 20);
  Snapshot notice;
  EXPECT_TRUE(terminal.WaitFor(
      [](const Snapshot& s) {
        std::string text = ScreenText(s);
        return s.grid.columns == 60 && s.grid.rows == 20 && text.find("EVEN PAIR") == text.npos &&
               text.find("80") != text.npos && text.find("60") != text.npos &&
               text.find("20") != text.npos;
      },
      &notice))
      << "want a notice of the size needed (80) and the size there is (60 x 20):\n"
      << DescribeGrid(notice.grid);

  terminal.Type("7\r");  // must change nothing while the game cannot be seen
  EXPECT_TRUE(terminal.WaitForKeysTaken());
  terminal.tmux().Resize(80, 25);
  EXPECT_TRUE(play.Shows());
  EXPECT_TRUE(play.Type("\b\r"));
}

}  // namespace
}  // namespace duo::e2e
