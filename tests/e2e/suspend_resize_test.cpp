// The terminal taken away for a while and given back: suspended to the shell and brought back with
// fg, or shrunk below the game's size and grown again. Either way the same question waits, with
// what was typed so far, and the screen comes back cell for cell.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <optional>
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

// Sets the size of the pane's terminal as stty does; the kernel tells the game with SIGWINCH.
bool SetTerminalSize(GameTerminal& terminal, int rows, int columns) {
  const int fd = open(terminal.tmux().PaneTty().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  const bool set = fd >= 0 && ioctl(fd, TIOCSWINSZ, &size) == 0;
  if (fd >= 0) {
    close(fd);
  }
  return set;
}

// stty rows 32768 on the game's terminal: more rows than curses can count. The game goes on in
// the largest size it takes, and comes back when the size is sane again.
TEST(Resize, AnAbsurdSizeLeavesTheGameRunning) {
  GameTerminal terminal;
  Play play(terminal);
  ASSERT_TRUE(ReachHalfTypedAnswer(play));
  ASSERT_TRUE(SetTerminalSize(terminal, 32768, kScreenColumns));
  EXPECT_TRUE(terminal.WaitFor([](const Snapshot& s) {
    return RowText(s.grid, 14).find("EVEN PAIR") == std::string::npos;
  })) << "the game never drew for the new size";
  ASSERT_TRUE(SetTerminalSize(terminal, kScreenRows, kScreenColumns));
  EXPECT_TRUE(play.Shows());
  EXPECT_TRUE(play.Type("\b\r"));
  EXPECT_TRUE(terminal.ReadFile("status").empty());
}

// Something else wrote over the game's screen (as a terminal that drops content on a shrink
// does); a resize signal with the size unchanged, or a continue, brings the screen back whole.
class Repaint : public testing::TestWithParam<int> {};

TEST_P(Repaint, TheWholeScreenComesBackSizeChangedOrNot) {
  GameTerminal terminal;
  Play play(terminal);
  ASSERT_TRUE(ReachHalfTypedAnswer(play));
  const int fd = open(terminal.tmux().PaneTty().c_str(), O_WRONLY | O_NOCTTY);
  ASSERT_GE(fd, 0);
  const std::string damage = "\x1b[H\x1b[2JDAMAGE";
  EXPECT_EQ(write(fd, damage.data(), damage.size()), static_cast<ssize_t>(damage.size()));
  close(fd);
  ASSERT_TRUE(terminal.WaitFor(
      [](const Snapshot& s) { return RowText(s.grid, 1).rfind("DAMAGE", 0) == 0; }));
  std::optional<int> pid = terminal.GamePid();
  ASSERT_TRUE(pid);
  ASSERT_EQ(kill(*pid, GetParam()), 0);
  EXPECT_TRUE(play.Shows());
}

INSTANTIATE_TEST_SUITE_P(Signals, Repaint, testing::Values(SIGWINCH, SIGCONT),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGWINCH ? "Resize" : "Continue");
                         });

}  // namespace
}  // namespace duo::e2e
