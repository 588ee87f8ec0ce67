// The signal handlers' news, in a child process of its own (the handlers are the whole
// process's, for good): an ending signal wakes the wait at once, and one that came before
// curses' output was known still diverts it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/temp_dir.h"
#include "system/signals.h"

namespace duo {
namespace {

[[noreturn]] void EndAtCurses(const std::string& output) {
  InstallSignalHandlers();
  const int curses = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  raise(SIGTERM);  // before the program blocks, and before curses' output is known
  int wrong = 0;
  pollfd wake{SignalWakeFd(), POLLIN, 0};
  if (poll(&wake, 1, 0) != 1) {
    std::fputs("the wait is not woken\n", stderr);
    wrong = 1;
  }
  DivertOnEnding(curses);
  if (!OutputDiverted()) {
    std::fputs("the output is not said to be diverted\n", stderr);
    wrong = 1;
  }
  [[maybe_unused]] const ssize_t written = write(curses, "drawn", 5);
  struct stat status {};
  if (stat(output.c_str(), &status) != 0 || status.st_size != 0) {
    std::fputs("the output still reaches the terminal\n", stderr);
    wrong = 1;
  }
  std::exit(wrong + (TakeSignalNews().ending == SIGTERM ? 0 : 2));
}

TEST(SignalsDeathTest, AnEndingSignalBeforeCursesWakesTheWaitAndDivertsItsOutput) {
  const std::string directory = test::MakeTempDirectory("duo-signals");
  const std::string output = directory + "/curses";
  EXPECT_EXIT(EndAtCurses(output), testing::ExitedWithCode(0), "^$");
  unlink(output.c_str());
  rmdir(directory.c_str());
}

// Without an output to divert, an ending signal diverts nothing: the terminal is given back as
// usual, not by hand.
[[noreturn]] void EndWithNothingToDivert() {
  InstallSignalHandlers();
  raise(SIGTERM);
  std::exit(OutputDiverted() ? 1 : 0);
}

// A signal taken on another thread (the audio library's, say) is the main thread's news too.
[[noreturn]] void EndOnAnotherThread() {
  InstallSignalHandlers();
  std::thread other([] { pthread_kill(pthread_self(), SIGTERM); });
  other.join();
  pollfd wake{SignalWakeFd(), POLLIN, 0};
  const bool woken = poll(&wake, 1, 5000) == 1;
  std::exit(woken && TakeSignalNews().ending == SIGTERM ? 0 : 1);
}

// Each signal of news wakes a wait at once, with its news.
[[noreturn]] void WakeWith(int signo) {
  InstallSignalHandlers();
  raise(signo);
  pollfd wake{SignalWakeFd(), POLLIN, 0};
  const bool woken = poll(&wake, 1, 0) == 1;
  const SignalNews news = TakeSignalNews();
  const bool told = signo == SIGTSTP ? news.suspend : news.repaint;
  std::exit(woken && told ? 0 : 1);
}

TEST(SignalsDeathTest, ASuspendOrARepaintWakesTheWaitAtOnce) {
  for (int signo : {SIGTSTP, SIGWINCH, SIGCONT}) {
    EXPECT_EXIT(WakeWith(signo), testing::ExitedWithCode(0), "") << signo;
  }
}

TEST(SignalsDeathTest, AnEndingSignalWithNoOutputToDivertDivertsNothing) {
  EXPECT_EXIT(EndWithNothingToDivert(), testing::ExitedWithCode(0), "");
}

TEST(SignalsDeathTest, ASignalOnAnotherThreadReachesTheMainOne) {
  EXPECT_EXIT(EndOnAnotherThread(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace duo
