// The program's last screen, the clear, reaches the terminal before the terminal is given back:
// on a terminal without an alternate screen it is what the shell comes back to. Run in a
// pseudo-terminal of the test's own, which shows every byte the program writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace duo::e2e {
namespace {

class PtyRun {
 public:
  explicit PtyRun(const std::string& term) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", term.c_str(), 1);
      setenv("LANG", "C.UTF-8", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      execl(DUO_DROP_BINARY, DUO_DROP_BINARY, "--quiet", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~PtyRun() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) {
      close(master_);
    }
  }
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  // Reads the program's output until it holds `text` (or the program ends), then types `keys`.
  bool AnswerAfter(const std::string& text, const std::string& keys) {
    while (output_.find(text, seen_) == std::string::npos) {
      if (!ReadSome()) {
        return false;
      }
    }
    seen_ = output_.find(text, seen_) + text.size();
    return write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }
  // Reads until the program has ended; its exit status, or -1.
  int Finish() {
    while (ReadSome()) {
    }
    int status = 0;
    if (waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) {
      status_ = WEXITSTATUS(status);
    }
    return status_;
  }
  // What the program wrote after the text last waited for.
  std::string OutputAfterLastAnswer() const { return output_.substr(seen_); }

 private:
  bool ReadSome() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd in{master_, POLLIN, 0};
      if (poll(&in, 1, 100) <= 0) {
        continue;
      }
      char buffer[4096];
      const ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) {
        return false;  // the program has closed the terminal's last descriptor
      }
      output_.append(buffer, static_cast<std::size_t>(got));
      return true;
    }
    return false;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string output_;
  std::size_t seen_ = 0;
};

class LastScreen : public testing::TestWithParam<const char*> {};

// All of these terminals clear with ESC [ H ESC [ J (vt100 with padding after it).
TEST_P(LastScreen, TheClearReachesATerminalWithoutAnAlternateScreen) {
  PtyRun run(GetParam());
  ASSERT_TRUE(run.AnswerAfter("Need Instructions (Y/N) ", "y\r"));
  ASSERT_TRUE(run.AnswerAfter("READY TO PLAY (Y/N) ", "n\r"));
  EXPECT_EQ(run.Finish(), 0);
  const std::string after = run.OutputAfterLastAnswer();
  EXPECT_NE(after.find("\x1b[H\x1b[J"), std::string::npos) << testing::PrintToString(after);
}

INSTANTIATE_TEST_SUITE_P(Terminals, LastScreen,
                         testing::Values("linux", "vt100", "vt220", "ansi", "screen"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace duo::e2e
