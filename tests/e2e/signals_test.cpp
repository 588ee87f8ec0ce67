// The ways out that the player's system takes: signals at a question and in the middle of a tone
// sweep, and the terminal going away. Each must leave the shell's terminal as it was.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "game_terminal.h"

namespace duo::e2e {
namespace {

enum class Moment { AtQuestion, DuringSweep };

struct SignalCase {
  const char* name;
  Moment moment;
  const char* key;  // a tmux key that makes the terminal send the signal, or null for kill(2)
  int signal;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << c.name;
}

// Skips the instructions and waits at the first pair question.
testing::AssertionResult ReachFirstQuestion(Play& play) {
  if (auto title = play.Shows(); !title) {
    return title;
  }
  return play.Type("n\r");
}

// Passes until the next pass ends the game, makes that pass and waits until the result line is
// up while "Another game" is not yet: the sweep is playing.
testing::AssertionResult ReachSweep(GameTerminal& terminal, Play& play) {
  while (!ModelShows(RunModel(play.keys() + "\r").screen, 17, 1, "Another game")) {
    if (auto step = play.Type("\r"); !step) {
      return step;
    }
  }
  play.Send("\r");
  Snapshot shot;
  if (terminal.WaitFor(
          [](const Snapshot& s) {
            return RowText(s.grid, 15).find("LOSER") != std::string::npos &&
                   RowText(s.grid, 17).find("Another") == std::string::npos;
          },
          &shot)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "no sweep seen:\n" << DescribeGrid(shot.grid);
}

class EndingSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(EndingSignal, EndsWithItsStatusAndRestoresTheTerminal) {
  const SignalCase& c = GetParam();
  GameTerminal terminal;
  Play play(terminal);
  ASSERT_TRUE(ReachFirstQuestion(play));
  if (c.moment == Moment::DuringSweep) {
    ASSERT_TRUE(ReachSweep(terminal, play));
  }
  if (c.key != nullptr) {
    terminal.tmux().SendKeys({c.key});
  } else {
    std::optional<int> pid = terminal.GamePid();
    ASSERT_TRUE(pid);
    ASSERT_EQ(kill(*pid, c.signal), 0);
  }
  EXPECT_EQ(terminal.WaitForStatus(), 128 + c.signal);
  EXPECT_TRUE(terminal.ShellRestored());
}

INSTANTIATE_TEST_SUITE_P(
    AtAnyMoment, EndingSignal,
    testing::Values(SignalCase{"TermAtQuestion", Moment::AtQuestion, nullptr, SIGTERM},
                    SignalCase{"CtrlCAtQuestion", Moment::AtQuestion, "C-c", SIGINT},
                    SignalCase{"CtrlBackslashAtQuestion", Moment::AtQuestion, "C-\\", SIGQUIT},
                    SignalCase{"TermDuringSweep", Moment::DuringSweep, nullptr, SIGTERM},
                    SignalCase{"CtrlCDuringSweep", Moment::DuringSweep, "C-c", SIGINT},
                    // A crash signal: the terminal is put back and the program dies by it.
                    SignalCase{"AbortAtQuestion", Moment::AtQuestion, nullptr, SIGABRT}),
    [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// A hang-up says the terminal has gone, so nothing more is written to it; its modes still go
// back, which writes nothing, so a hang-up sent by hand leaves a usable terminal.
TEST(HangUp, EndsWithItsStatusAndDrawsNothingMore) {
  GameTerminal terminal;
  Play play(terminal);
  ASSERT_TRUE(ReachFirstQuestion(play));
  std::optional<int> pid = terminal.GamePid();
  ASSERT_TRUE(pid);
  ASSERT_EQ(kill(*pid, SIGHUP), 0);
  EXPECT_EQ(terminal.WaitForStatus(), 128 + SIGHUP);
  Snapshot shot;
  ASSERT_TRUE(terminal.WaitFor(
      [&](const Snapshot&) { return !terminal.ReadFile("stty-after").empty(); }, &shot));
  EXPECT_EQ(terminal.ReadFile("stty-after"), terminal.ReadFile("stty-before"));
  EXPECT_TRUE(terminal.Capture().alternateScreen) << "the alternate screen was never left";
}

// Gone, or a zombie that only waits for its parent to reap it.
bool ProcessGone(int pid) {
  if (kill(pid, 0) != 0) {
    return true;
  }
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string ignored;
  std::string state;
  stat >> ignored >> ignored >> state;
  return state == "Z";
}

TEST(TerminalClosed, TheGameEndsInsteadOfWaitingOnADeadInput) {
  GameTerminal terminal;
  Play play(terminal);
  ASSERT_TRUE(ReachFirstQuestion(play));
  std::optional<int> pid = terminal.GamePid();
  ASSERT_TRUE(pid);
  terminal.tmux().KillServer();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!ProcessGone(*pid) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  bool gone = ProcessGone(*pid);
  if (!gone) {
    kill(*pid, SIGKILL);
  }
  EXPECT_TRUE(gone) << "the game was still running after its terminal closed";
}

}  // namespace
}  // namespace duo::e2e
