// An ending signal while nobody reads the program's output (a terminal or a pipe whose reader has
// stopped): the game cut short is in the record, and the program ends with 128 + N instead of
// waiting on the output for good.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/pty_process.h"
#include "support/temp_dir.h"

namespace duo::e2e {
namespace {

// Long enough for a loaded machine; a program that waits on its output never ends.
constexpr double kEndWithin = 20;

// Writes to `path` (a pipe or a terminal, opened again with a description of its own, so that
// the program's stays blocking) until it takes no more: the program's next write waits. A
// terminal moves what it holds on to its reader's side a moment later, which takes more again.
void FillUp(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(fd, 0) << path;
  const std::string junk(512, 'x');
  for (bool took = true; took;) {
    took = false;
    while (write(fd, junk.data(), junk.size()) > 0) {
      took = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  close(fd);
}

// Answers the title's question once the program has drawn it, and reads until `seen` has come
// and the output has been quiet for a moment: the program waits at a question. False when `seen`
// never comes.
bool AnswerTheTitleAndSee(test::PtyProcess& game, const std::string& seen, std::string& screen) {
  const auto take = [&](std::string_view bytes) { screen += bytes; };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  const auto quietly = [&] {
    for (std::size_t before = 0; before != screen.size() || screen.empty();) {
      before = screen.size();
      game.Read(500, take);
      if (std::chrono::steady_clock::now() > deadline) {
        return;
      }
    }
  };
  quietly();
  game.Write("n\r");
  while (screen.find(seen) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    game.Read(100, take);
  }
  quietly();
  return screen.find(seen) != std::string::npos;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::optional<int> WaitForEnd(pid_t pid, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

class StateDirectory {
 public:
  StateDirectory() : path_(test::MakeTempDirectory("duo-stalled")) {}
  ~StateDirectory() { std::filesystem::remove_all(path_); }
  StateDirectory(const StateDirectory&) = delete;
  StateDirectory& operator=(const StateDirectory&) = delete;
  const std::string& path() const { return path_; }
  std::string Record() const { return ReadFile(path_ + "/duo-drop/history"); }

 private:
  std::string path_;
};

// The plain front on pipes; the game is at its first question of deal 7, and then its output
// is no longer read.
struct PipedPlain {
  explicit PipedPlain(const StateDirectory& state) {
    std::vector<std::string> words = {DUO_DROP_BINARY, "--plain", "--quiet", "--deal", "7"};
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8",
                                            "XDG_STATE_HOME=" + state.path()};
    int in[2], out[2];
    EXPECT_EQ(pipe2(in, O_CLOEXEC) | pipe2(out, O_CLOEXEC), 0);
    errors = state.path() + "/errors";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT, 0600);
    std::vector<char*> argv, envp;
    for (std::string& word : words) {
      argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    for (std::string& setting : environment) {
      envp.push_back(setting.data());
    }
    envp.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    input = in[1];
    output = out[0];
    outputEnd = out[1];  // kept, to fill the pipe through
  }
  ~PipedPlain() {
    if (pid > 0 && !WaitForEnd(pid, 0)) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    close(input);
    close(output);
    close(outputEnd);
  }
  PipedPlain(const PipedPlain&) = delete;
  PipedPlain& operator=(const PipedPlain&) = delete;

  // Reads up to the `count`th question, answering the first "n".
  testing::AssertionResult ReachQuestion(int count) {
    std::string seen;
    int questions = 0;
    while (questions < count) {
      pollfd watched{output, POLLIN, 0};
      char bytes[4096];
      if (poll(&watched, 1, 30'000) <= 0) {
        return testing::AssertionFailure() << "no question after:\n" << seen;
      }
      const ssize_t got = read(output, bytes, sizeof bytes);
      if (got <= 0) {
        return testing::AssertionFailure() << "the output ended after:\n" << seen;
      }
      for (const char byte : std::string_view(bytes, static_cast<std::size_t>(got))) {
        seen += byte;
        if (byte == '\n' && seen.ends_with("?\n") && ++questions == 1) {
          EXPECT_EQ(write(input, "n\n", 2), 2);
        }
      }
    }
    return testing::AssertionSuccess();
  }

  pid_t pid = -1;
  int input = -1, output = -1, outputEnd = -1;
  std::string errors;
};

struct StalledCase {
  const char* name;
  int signal;
};

void PrintTo(const StalledCase& c, std::ostream* out) {
  *out << c.name;
}

const StalledCase kEndingSignals[] = {
    {"Term", SIGTERM}, {"Interrupt", SIGINT}, {"Quit", SIGQUIT}, {"HangUp", SIGHUP}};

std::string CaseName(const testing::TestParamInfo<StalledCase>& info) {
  return info.param.name;
}

class SignalWithOutputUnread : public testing::TestWithParam<StalledCase> {};

TEST_P(SignalWithOutputUnread, OnAPipeKeepsTheGameAndEnds) {
  StateDirectory state;
  PipedPlain game(state);
  ASSERT_TRUE(game.ReachQuestion(2));
  FillUp("/proc/self/fd/" + std::to_string(game.outputEnd));
  kill(game.pid, GetParam().signal);
  EXPECT_EQ(WaitForEnd(game.pid, kEndWithin), 128 + GetParam().signal);
  game.pid = -1;
  EXPECT_TRUE(state.Record().ends_with("\t7\tnot-finished\tunwinnable\n")) << state.Record();
  // The deal line could not be written: said on stderr, the signal's status kept.
  const std::string errors = ReadFile(game.errors);
  EXPECT_EQ(errors, GetParam().signal == SIGHUP
                        ? ""
                        : "duo-drop: write error: the output took nothing for a second\n");
}

TEST_P(SignalWithOutputUnread, OnATerminalKeepsTheGameAndEnds) {
  StateDirectory state;
  test::PtyProcess game(test::PtyProcess::Start{
      .command = {DUO_DROP_BINARY, "--quiet", "--deal", "7"},
      .environment = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8", "TERM=xterm", "HOME=" + state.path(),
                      "XDG_STATE_HOME=" + state.path()},
      .onlyThisEnvironment = true});
  std::string screen;
  ASSERT_TRUE(AnswerTheTitleAndSee(game, "PAIR", screen)) << screen;  // the deal is on the screen
  FillUp(ptsname(game.Master()));
  kill(game.Pid(), GetParam().signal);
  EXPECT_EQ(game.Wait(kEndWithin), 128 + GetParam().signal);
  EXPECT_TRUE(state.Record().ends_with("\t7\tnot-finished\tunwinnable\n")) << state.Record();
}

INSTANTIATE_TEST_SUITE_P(EveryEndingSignal, SignalWithOutputUnread,
                         testing::ValuesIn(kEndingSignals), CaseName);

}  // namespace
}  // namespace duo::e2e
