// A chosen deal in a real terminal: its cards on the table, its number in the terminal's title
// while it is played, and one line per game on standard output once the shell has the terminal
// back. The lines are read off the pane, where the player sees them; the program's stderr goes
// to a file, so what the pane shows after the exit came on standard output.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game_terminal.h"

namespace duo::e2e {
namespace {

// The deal of 07:05:03.09; the pane's clock says 12:34:56.50, whose first deal is another.
constexpr std::uint32_t kChosenDeal = 10951936;
// The second game is seeded from the pane's clock, with the low byte 74 the first one left.
constexpr std::uint32_t kSecondDeal = 0x5EF674;

std::string TrimmedRow(const PaneGrid& grid, int row) {
  std::string text = RowText(grid, row);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The rows between the command that ran the program and the shell's marker after it.
// The shell's lines after the game's, a line the terminal wrapped at its last column taken
// whole again.
std::vector<std::string> LinesAfterTheGame(const PaneGrid& grid) {
  std::vector<std::string> lines;
  bool started = false;
  bool wrapped = false;
  for (int row = 1; row <= grid.rows; ++row) {
    std::string text = TrimmedRow(grid, row);
    if (text.find("run.sh") != std::string::npos) {
      started = true;
    } else if (text == "E2E-SHELL-BACK") {
      break;
    } else if (started && wrapped) {
      lines.back() += text;
    } else if (started) {
      lines.push_back(text);
    }
    wrapped = started && static_cast<int>(text.size()) == grid.columns;
  }
  return lines;
}

std::vector<std::string> DealLines(const DealLog& log) {
  std::vector<std::string> lines;
  for (const DealRecord& record : log) {
    lines.push_back(DealLine(record));
  }
  return lines;
}

bool TitleBecomes(GameTerminal& terminal, const std::string& title) {
  return terminal.WaitFor([&](const Snapshot&) { return terminal.tmux().PaneTitle() == title; });
}

TEST(DealNumber, ChosenDealInTheTitleAndEveryGameOnStandardOutput) {
  GameTerminal terminal({.arguments = {"--deal", std::to_string(kChosenDeal)}});
  Play play(terminal, {}, kChosenDeal);
  ASSERT_TRUE(play.Shows());
  const std::string shellTitle = terminal.tmux().PaneTitle();
  ASSERT_NE(shellTitle, "");

  ASSERT_TRUE(play.Type("n\r"));  // the chosen deal's first cards, cell for cell
  EXPECT_NE(play.Model().screen, RunModel("n\r").screen) << "the chosen deal is the clock's";
  EXPECT_TRUE(TitleBecomes(terminal, "DUO-DROP - deal 10951936"));
  ASSERT_TRUE(play.PassUntilGameOver());

  ASSERT_TRUE(play.Type("y\r"));
  EXPECT_TRUE(TitleBecomes(terminal, "DUO-DROP - deal " + std::to_string(kSecondDeal)));
  ASSERT_TRUE(play.PassUntilGameOver());
  play.Send("n\r");
  EXPECT_EQ(terminal.WaitForStatus(), 0);
  ASSERT_TRUE(terminal.ShellRestored());

  const ModelRun model = play.Model();
  ASSERT_EQ(model.log.size(), 2u);
  EXPECT_EQ(model.log[0].deal, kChosenDeal);
  EXPECT_EQ(model.log[1].deal, kSecondDeal);
  EXPECT_EQ(LinesAfterTheGame(terminal.Capture().grid), DealLines(model.log));
  EXPECT_EQ(terminal.ReadFile("stderr"), "");
  EXPECT_TRUE(TitleBecomes(terminal, shellTitle));
}

TEST(DealNumber, ARunCutShortStillNamesItsGames) {
  GameTerminal terminal({.arguments = {"--deal=" + std::to_string(kChosenDeal)}});
  Play play(terminal, {}, kChosenDeal);
  ASSERT_TRUE(play.Shows());
  ASSERT_TRUE(play.Type("n\r"));
  ASSERT_TRUE(play.PassUntilGameOver());
  ASSERT_TRUE(play.Type("y\r"));
  terminal.tmux().SendKeys({"C-c"});
  EXPECT_EQ(terminal.WaitForStatus(), 130);
  ASSERT_TRUE(terminal.ShellRestored());
  const std::vector<std::string> lines = LinesAfterTheGame(terminal.Capture().grid);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], DealLine(play.Model().log[0]));
  EXPECT_EQ(lines[1], "deal " + std::to_string(kSecondDeal) + ": not finished");
}

TEST(DealNumber, NoLinesAndNoTitleForARunWithoutAGame) {
  GameTerminal terminal({.arguments = {"--deal", "42"}});
  Play play(terminal, {}, 42);
  ASSERT_TRUE(play.Shows());
  const std::string shellTitle = terminal.tmux().PaneTitle();
  ASSERT_TRUE(play.Type("y\r"));
  play.Send("n\r");
  EXPECT_EQ(terminal.WaitForStatus(), 0);
  ASSERT_TRUE(terminal.ShellRestored());
  EXPECT_EQ(LinesAfterTheGame(terminal.Capture().grid), std::vector<std::string>{});
  EXPECT_EQ(terminal.tmux().PaneTitle(), shellTitle);
}

}  // namespace
}  // namespace duo::e2e
