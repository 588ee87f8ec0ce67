// Where the screen cannot be drawn: a terminal type without cursor addressing, or a standard
// input that is not a terminal or cannot be read. The plain front plays instead, says so in one
// line on stderr, and leaves the terminal as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game_terminal.h"
#include "support/plain_rig.h"

namespace duo::e2e {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool PaneHas(const Snapshot& shot, const std::string& row) {
  for (int r = 1; r <= shot.grid.rows; ++r) {
    if (Trimmed(RowText(shot.grid, r)) == row) {
      return true;
    }
  }
  return false;
}

struct Dumb {
  const char* name;
  const char* term;
  const char* why;
  const char* display = nullptr;  // DISPLAY: a terminal, even one it cannot draw on, comes first
};

void PrintTo(const Dumb& d, std::ostream* out) {
  *out << d.name;
}

class PlainInATerminal : public testing::TestWithParam<Dumb> {};

// The game in the pane, a line at a time: the terminal echoes the answers, the program moves no
// cursor and sends no escape byte; Ctrl-D ends its input mid-game.
TEST_P(PlainInATerminal, PlaysALineAtATimeWithNoEscapeByte) {
  Launch launch{.arguments = {"--deal", "7"}, .term = GetParam().term, .logOutput = true};
  if (GetParam().display != nullptr) {
    launch.environment = {std::string("DISPLAY=") + GetParam().display};
  }
  GameTerminal terminal(launch);
  const std::vector<std::string> said = test::PlainOutputOnFakes(7, "n\n?\n");
  auto asks = [&](std::size_t count) {
    return [&, count](const Snapshot& shot) {
      int questions = 0;
      for (int r = 1; r <= shot.grid.rows; ++r) {
        questions += Trimmed(RowText(shot.grid, r)).ends_with("?") ? 1 : 0;
      }
      return questions == static_cast<int>(count);
    };
  };
  Snapshot shot;
  ASSERT_TRUE(terminal.WaitFor(asks(1), &shot)) << DescribeGrid(shot.grid);
  terminal.Type("n\r");
  ASSERT_TRUE(terminal.WaitFor(asks(2), &shot)) << DescribeGrid(shot.grid);
  terminal.Type("?\r");
  ASSERT_TRUE(terminal.WaitFor(asks(4), &shot))  // the echoed ? among them
      << DescribeGrid(shot.grid);
  terminal.tmux().SendKeys({"C-d"});
  ASSERT_EQ(terminal.WaitForStatus(), 1);
  EXPECT_EQ(terminal.ReadFile("stderr"), std::string("duo-drop: playing in plain text, since ") +
                                             GetParam().why +
                                             "\nduo-drop: the input ended before the game did\n");
  // The pane: the program's lines as on the fakes, each answer echoed by the terminal after its
  // question, then the exit line.
  const std::string bytes = terminal.ReadFile("pane.bytes");
  const std::size_t start = bytes.find(said.front());
  const std::size_t end = bytes.find("E2E-SHELL-BACK", start);
  ASSERT_NE(start, std::string::npos) << bytes;
  std::string game = bytes.substr(start, end - start);
  EXPECT_EQ(game.find('\x1b'), std::string::npos) << "an escape byte in:\n" << game;
  std::erase(game, '\r');
  std::vector<std::string> expected = said;  // its last line the exit line
  expected.insert(std::find(expected.begin(), expected.end(), "Need Instructions (Y/N) ?") + 1,
                  "n");
  expected.insert(std::find(expected.begin(), expected.end(), "EVEN PAIR (Last number) ?") + 1,
                  "?");
  EXPECT_EQ(Lines(game), expected);
  EXPECT_TRUE(PaneHas(terminal.Capture(), "deal 7: not finished"));
  EXPECT_TRUE(terminal.ShellRestored());
}

// Enters typed to pass cards, more than the game takes: at "Another game" the terminal's lines
// typed ahead are dropped, as the terminal front drops its keys, and the question waits.
TEST(PlainInATerminalTypedAhead, EntersLeftOverDoNotAnswerAnotherGame) {
  GameTerminal terminal({.arguments = {"--deal", "7", "--quiet"}, .term = "dumb"});
  auto shows = [](const char* row) {
    return [row](const Snapshot& shot) { return PaneHas(shot, row); };
  };
  Snapshot shot;
  ASSERT_TRUE(terminal.WaitFor(shows("Need Instructions (Y/N) ?"), &shot))
      << DescribeGrid(shot.grid);
  terminal.Type("n\r");
  ASSERT_TRUE(terminal.WaitFor(shows("EVEN PAIR (Last number) ?"), &shot))
      << DescribeGrid(shot.grid);
  terminal.Type(std::string(60, '\r'));  // the deal ends long before the last of them
  ASSERT_TRUE(terminal.WaitFor(shows("Another game (Y/N) ?"), &shot)) << DescribeGrid(shot.grid);
  terminal.Type("y\r");
  terminal.tmux().SendKeys({"C-d"});
  EXPECT_EQ(terminal.WaitForStatus(), 1) << DescribeGrid(terminal.Capture().grid);
  EXPECT_EQ(terminal.ReadFile("stderr"),
            "duo-drop: playing in plain text, since the terminal type 'dumb' cannot move the "
            "cursor\nduo-drop: the input ended before the game did\n");
}

INSTANTIATE_TEST_SUITE_P(
    NoCursorMovement, PlainInATerminal,
    testing::Values(Dumb{"DumbTerm", "dumb", "the terminal type 'dumb' cannot move the cursor"},
                    Dumb{"DumbTermWithADisplay", "dumb",
                         "the terminal type 'dumb' cannot move the cursor", ":97"},
                    Dumb{"EmptyTerm", "", "TERM is not set: the terminal type is unknown"},
                    Dumb{"UnknownTerm", "no-such-terminal",
                         "the terminal type 'no-such-terminal' is unknown or cannot move the "
                         "cursor"}),
    [](const testing::TestParamInfo<Dumb>& info) { return std::string(info.param.name); });

struct Unreadable {
  const char* name;
  bool inputFromNull;
  const char* redirection;
  const char* why;
};

void PrintTo(const Unreadable& u, std::ostream* out) {
  *out << u.name;
}

class PlainWithoutInput : public testing::TestWithParam<Unreadable> {};

// An input that is not a terminal, or cannot be read at all: never a hang, and always a word on
// stderr.
TEST_P(PlainWithoutInput, SaysWhyAndEndsWithStatusOne) {
  GameTerminal terminal(
      {.inputFromNull = GetParam().inputFromNull, .redirection = GetParam().redirection});
  EXPECT_EQ(terminal.WaitForStatus(), 1);
  EXPECT_EQ(terminal.ReadFile("stderr"), std::string("duo-drop: playing in plain text, since ") +
                                             GetParam().why +
                                             "\nduo-drop: the input ended before the game did\n");
  EXPECT_TRUE(terminal.ShellRestored());
}

INSTANTIATE_TEST_SUITE_P(
    Robust, PlainWithoutInput,
    testing::Values(Unreadable{"InputFromDevNull", true, "", "standard input is not a terminal"},
                    // A terminal, but open for writing only: never read.
                    Unreadable{"InputWriteOnly", false, "0>/dev/tty",
                               "standard input cannot be read"}),
    [](const testing::TestParamInfo<Unreadable>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace duo::e2e
