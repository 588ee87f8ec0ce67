// Where the game cannot run: a terminal type without cursor addressing, or standard input that is
// not a terminal or cannot be read. It says why in one line on stderr and leaves the terminal
// alone.
#include <gtest/gtest.h>

#include <string>

#include "game_terminal.h"

namespace duo::e2e {
namespace {

struct Unusable {
  const char* name;
  const char* term;
  bool inputFromNull;
  const char* redirection = "";
};

void PrintTo(const Unusable& u, std::ostream* out) {
  *out << u.name;
}

class UnusableTerminal : public testing::TestWithParam<Unusable> {};

TEST_P(UnusableTerminal, OneLineOnStderrAndStatusOne) {
  Launch launch;
  launch.term = GetParam().term;
  launch.inputFromNull = GetParam().inputFromNull;
  launch.redirection = GetParam().redirection;
  GameTerminal terminal(launch);
  EXPECT_EQ(terminal.WaitForStatus(), 1);
  std::string message = terminal.ReadFile("stderr");
  EXPECT_EQ(message.rfind("duo-drop: ", 0), 0u) << message;
  EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
  EXPECT_TRUE(terminal.ShellRestored());
}

INSTANTIATE_TEST_SUITE_P(
    Refused, UnusableTerminal,
    testing::Values(Unusable{"DumbTerm", "dumb", false}, Unusable{"EmptyTerm", "", false},
                    Unusable{"UnknownTerm", "no-such-terminal", false},
                    Unusable{"InputFromDevNull", "tmux-256color", true},
                    // A terminal, but open for writing only: never read.
                    Unusable{"InputWriteOnly", "tmux-256color", false, "0>/dev/tty"}),
    [](const testing::TestParamInfo<Unusable>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace duo::e2e
