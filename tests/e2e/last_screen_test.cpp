// The program's last screen, the clear, reaches the terminal before the terminal is given back:
// on a terminal without an alternate screen it is what the shell comes back to. Run in a
// pseudo-terminal of the test's own, which shows every byte the program writes.
#include <gtest/gtest.h>

#include <string>

#include "support/pty_process.h"

namespace duo::e2e {
namespace {

class PtyRun {
 public:
  explicit PtyRun(const std::string& term)
      : process_({.command = {DUO_DROP_BINARY, "--quiet"},
                  .environment = {"TERM=" + term, "LANG=C.UTF-8", "SDL_AUDIODRIVER=dummy"}}) {}

  // Reads the program's output until it holds `text` (or the program ends), then types `keys`.
  bool AnswerAfter(const std::string& text, const std::string& keys) {
    while (output_.find(text, seen_) == std::string::npos) {
      if (!ReadSome()) {
        return false;
      }
    }
    seen_ = output_.find(text, seen_) + text.size();
    process_.Write(keys);
    return true;
  }
  // Reads until the program has ended; its exit status, or -1.
  int Finish() {
    while (ReadSome()) {
    }
    return process_.Wait(15).value_or(-1);
  }
  // What the program wrote after the text last waited for.
  std::string OutputAfterLastAnswer() const { return output_.substr(seen_); }

 private:
  // Reads what comes within 15 s; false once the program has closed the terminal's last
  // descriptor, or nothing came.
  bool ReadSome() {
    const std::size_t had = output_.size();
    return process_.ReadSome(15000, output_) && output_.size() > had;
  }

  test::PtyProcess process_;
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
