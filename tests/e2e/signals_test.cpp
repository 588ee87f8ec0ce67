// The ways out that the player's system takes: signals at a question, in the middle of a tone
// sweep and while the terminal takes no output, a crash inside curses' own set-up, and the
// terminal going away. Each must leave the shell's terminal as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "game_terminal.h"
#include "pty_game.h"

namespace duo::e2e {
namespace {

enum class Moment {
  AtQuestion,
  DuringSweep,
  OutputBlocked,  // at a question, output stopped with Ctrl-S and the window resized again and
                  // again
};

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

bool PaneTtyHasSize(GameTerminal& terminal, int columns, int rows) {
  const int fd = open(terminal.tmux().PaneTty().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  winsize size{};
  const bool measured = fd >= 0 && ioctl(fd, TIOCGWINSZ, &size) == 0;
  if (fd >= 0) {
    close(fd);
  }
  return measured && size.ws_col == columns && size.ws_row == rows;
}

// Every resize makes the game draw, and every draw blocks on the stopped output. tmux resizes the
// pane's terminal a moment after the command; the storm ends at the size the shell started in.
void BlockOutputUnderAResizeStorm(GameTerminal& terminal) {
  constexpr int kResizes = 6;
  terminal.tmux().SendKeys({"C-s"});
  for (int i = 0; i < kResizes; ++i) {
    terminal.tmux().Resize(70 + i, 22);
    terminal.tmux().Resize(kScreenColumns, kScreenRows);
  }
  terminal.WaitFor(
      [&](const Snapshot&) { return PaneTtyHasSize(terminal, kScreenColumns, kScreenRows); });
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
  if (c.moment == Moment::OutputBlocked) {
    BlockOutputUnderAResizeStorm(terminal);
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
                    SignalCase{"TermWithOutputBlocked", Moment::OutputBlocked, nullptr, SIGTERM},
                    // A hang-up sent by hand to a live terminal, as service managers send it.
                    SignalCase{"HangUpAtQuestion", Moment::AtQuestion, nullptr, SIGHUP},
                    SignalCase{"HangUpWithOutputBlocked", Moment::OutputBlocked, nullptr, SIGHUP},
                    // Faults: the terminal is put back and the program dies by them.
                    SignalCase{"AbortAtQuestion", Moment::AtQuestion, nullptr, SIGABRT},
                    SignalCase{"IllegalInstructionAtQuestion", Moment::AtQuestion, nullptr, SIGILL},
                    // Any other signal whose default ends a process ends the run as TERM does.
                    SignalCase{"User1AtQuestion", Moment::AtQuestion, nullptr, SIGUSR1},
                    SignalCase{"AlarmDuringSweep", Moment::DuringSweep, nullptr, SIGALRM}),
    [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

struct StoppedCase {
  const char* name;
  int signal;
  // The shell continues a job it sends TERM or HUP itself: `wait -f` waits for the job's end
  // (a plain wait may still see it stopped, and once the shell has told of the end it finds no
  // job). Any other signal waits for the continue of fg.
  const char* then;
};

constexpr const char* kWaitForTheEnd = "wait -f %1; s=$?";

void PrintTo(const StoppedCase& c, std::ostream* out) {
  *out << c.name;
}

class EndingWhileStopped : public testing::TestWithParam<StoppedCase> {};

// The shell's kill sends TERM or HUP to a stopped job with a continue: the game ends at once,
// before any key, and leaves the shell's screen as it is. Any other ending signal waits, as the
// shell leaves it, for the continue of fg, and ends the game there.
TEST_P(EndingWhileStopped, EndsAtOnceWithItsStatus) {
  const StoppedCase& c = GetParam();
  GameTerminal terminal;
  Play play(terminal);
  ASSERT_TRUE(ReachFirstQuestion(play));
  terminal.tmux().SendKeys({"C-z"});
  ASSERT_EQ(terminal.WaitForStatus(), 128 + SIGTSTP);
  ASSERT_TRUE(terminal.ShellRestored());
  const std::optional<int> pid = terminal.GamePid();
  ASSERT_TRUE(pid);
  terminal.RemoveFile("status");
  const std::string status = terminal.directory() + "/status";
  terminal.Shell("kill -" + std::to_string(c.signal) + " %1; " + c.then + "; echo $s > " + status +
                 ".new; mv " + status + ".new " + status + "; echo STOPPED-JOB-ENDED");
  const std::optional<int> ended = terminal.WaitForStatus();
  if (!ended) {
    kill(*pid, SIGKILL);
  }
  EXPECT_EQ(ended, 128 + c.signal) << DescribeGrid(terminal.Capture().grid);
  Snapshot shot;
  EXPECT_TRUE(terminal.WaitFor(
      [](const Snapshot& s) { return s.raw.find("STOPPED-JOB-ENDED\n$ ") != std::string::npos; },
      &shot))
      << DescribeGrid(shot.grid);
  EXPECT_FALSE(shot.alternateScreen);
  EXPECT_TRUE(shot.cursorVisible);
}

INSTANTIATE_TEST_SUITE_P(AnyEndingSignal, EndingWhileStopped,
                         testing::Values(StoppedCase{"Term", SIGTERM, kWaitForTheEnd},
                                         StoppedCase{"HangUp", SIGHUP, kWaitForTheEnd},
                                         StoppedCase{"Interrupt", SIGINT, "fg >/dev/null; s=$?"},
                                         StoppedCase{"Quit", SIGQUIT, "fg >/dev/null; s=$?"}),
                         [](const testing::TestParamInfo<StoppedCase>& info) {
                           return std::string(info.param.name);
                         });

struct FatalTitleCase {
  const char* name;
  const char* term;
  int signal;
};

void PrintTo(const FatalTitleCase& c, std::ostream* out) {
  *out << c.name;
}

class FatalSignalTitle : public testing::TestWithParam<FatalTitleCase> {};

// The deal's title was pushed over the terminal's own: a signal that kills the game pops it too.
TEST_P(FatalSignalTitle, TheTerminalsOwnTitleComesBack) {
  const FatalTitleCase& c = GetParam();
  GameTerminal terminal({.term = c.term});
  ASSERT_TRUE(terminal.WaitFor(
      [](const Snapshot& s) { return RowText(s.grid, 10).find("DUO-DROP") != std::string::npos; }));
  const std::string shellTitle = terminal.tmux().PaneTitle();
  ASSERT_EQ(shellTitle.find("DUO-DROP"), std::string::npos);
  terminal.Type("n\r");
  ASSERT_TRUE(terminal.WaitFor([&](const Snapshot&) {
    return terminal.tmux().PaneTitle().starts_with("DUO-DROP - deal ");
  }));
  const std::optional<int> pid = terminal.GamePid();
  ASSERT_TRUE(pid);
  ASSERT_EQ(kill(*pid, c.signal), 0);
  EXPECT_EQ(terminal.WaitForStatus(), 128 + c.signal);
  EXPECT_TRUE(terminal.ShellRestored());
  EXPECT_TRUE(terminal.WaitFor([&](const Snapshot&) {
    return terminal.tmux().PaneTitle() == shellTitle;
  })) << "the title is "
      << terminal.tmux().PaneTitle();
}

INSTANTIATE_TEST_SUITE_P(UnderTmuxAndScreen, FatalSignalTitle,
                         testing::Values(FatalTitleCase{"User1Tmux", "tmux-256color", SIGUSR1},
                                         FatalTitleCase{"SegvTmux", "tmux-256color", SIGSEGV},
                                         FatalTitleCase{"AlarmScreen", "screen", SIGALRM},
                                         FatalTitleCase{"SegvScreen", "screen", SIGSEGV}),
                         [](const testing::TestParamInfo<FatalTitleCase>& info) {
                           return std::string(info.param.name);
                         });

// A copy of the entry whose first extended capability name points far beyond the file: curses
// reads wild memory while it sets the terminal up (in start_color), after it has changed the
// terminal's modes.
std::string DamagedTerminfo(const std::string& type) {
  const std::string letter = type.substr(0, 1);
  std::string entry;
  for (const char* root : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    std::ifstream in(std::string(root) + "/" + letter + "/" + type, std::ios::binary);
    if (in) {
      entry.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      break;
    }
  }
  auto half = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(entry.at(at)) |
                                    static_cast<unsigned char>(entry.at(at + 1)) << 8);
  };
  constexpr std::size_t kWideNumbers = 01036;  // the format whose numbers take four bytes
  const std::size_t numberSize = half(0) == kWideNumbers ? 4 : 2;
  std::size_t at = 12 + half(2) + half(4);
  at += at % 2;
  at += half(6) * numberSize + half(8) * 2 + half(10);
  at += at % 2;
  std::size_t offsets = at + 10 + half(at);  // after the extended booleans
  offsets += offsets % 2;
  offsets += half(at + 2) * numberSize;                  // and numbers
  const std::size_t names = offsets + half(at + 4) * 2;  // after the strings' offsets
  entry.at(names + 1) = 0x70;                            // the first name's offset, high byte
  std::string name = (std::filesystem::temp_directory_path() / "duo-terminfo-XXXXXX").string();
  const std::string directory = mkdtemp(name.data());
  std::filesystem::create_directory(directory + "/" + letter);
  std::ofstream(directory + "/" + letter + "/" + type, std::ios::binary) << entry;
  return directory;
}

TEST(CrashInCursesSetUp, ADamagedTerminfoEntryGetsTheModesBack) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's heap layout need not make the wild read fault";
#endif
  const std::string terminfo = DamagedTerminfo("tmux-256color");
  Launch launch;
  launch.environment = {"TERMINFO=" + terminfo};
  {
    GameTerminal terminal(launch);
    EXPECT_EQ(terminal.WaitForStatus(), 128 + SIGSEGV);
    EXPECT_TRUE(terminal.ShellRestored());
  }
  std::filesystem::remove_all(terminfo);
}

// A fault inside newterm itself, once curses has changed the modes, with no shell to put them
// back (as an interactive shell does for a job a signal ended): the reset armed before the
// set-up gives them back.
TEST(CrashInCursesSetUp, AFaultInsideNewtermGetsTheModesBack) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's runtime must come first among the preloaded libraries";
#endif
  PtyGame game("xterm-256color", {std::string("LD_PRELOAD=") + DUO_DROP_FAULTING_NEWTERM});
  EXPECT_EQ(game.Wait(GameTerminal::kDeadlineSeconds), 128 + SIGSEGV);
  const std::optional<termios> modes = game.Modes();
  ASSERT_TRUE(modes);
  // What curses takes away at the end of its set-up.
  EXPECT_EQ(modes->c_lflag & (ICANON | ECHO), tcflag_t{ICANON | ECHO});
  EXPECT_EQ(modes->c_iflag & ICRNL, tcflag_t{ICRNL});
  EXPECT_EQ(modes->c_oflag & ONLCR, tcflag_t{ONLCR});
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

struct ClosedCase {
  const char* name;
  Moment moment;
  bool detached;  // no controlling terminal, so no hang-up signal: only the terminal's closing
};

void PrintTo(const ClosedCase& c, std::ostream* out) {
  *out << c.name;
}

class TerminalClosed : public testing::TestWithParam<ClosedCase> {};

// The closing is noticed at once, also in the middle of a sweep that has seconds left to play.
TEST_P(TerminalClosed, TheGameEndsInsteadOfWaitingOnADeadTerminal) {
  const ClosedCase& c = GetParam();
  Launch launch;
  launch.detached = c.detached;
  GameTerminal terminal(launch);
  Play play(terminal);
  ASSERT_TRUE(ReachFirstQuestion(play));
  if (c.moment == Moment::DuringSweep) {
    ASSERT_TRUE(ReachSweep(terminal, play));
  }
  std::optional<int> pid = terminal.GamePid();
  ASSERT_TRUE(pid);
  terminal.tmux().KillServer();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!ProcessGone(*pid) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  bool gone = ProcessGone(*pid);
  if (!gone) {
    kill(*pid, SIGKILL);
  }
  EXPECT_TRUE(gone) << "the game was still running after its terminal closed";
}

INSTANTIATE_TEST_SUITE_P(
    AnyWay, TerminalClosed,
    testing::Values(ClosedCase{"AtQuestion", Moment::AtQuestion, false},
                    ClosedCase{"DuringSweep", Moment::DuringSweep, false},
                    ClosedCase{"DetachedAtQuestion", Moment::AtQuestion, true},
                    ClosedCase{"DetachedDuringSweep", Moment::DuringSweep, true}),
    [](const testing::TestParamInfo<ClosedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace duo::e2e
