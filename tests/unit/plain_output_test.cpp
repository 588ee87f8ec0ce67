// The plain front's output: each line whole on standard output, past a signal that cuts a write
// short, and a write that cannot be made said once and ending the game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "console/exit_status.h"
#include "console/ports.h"
#include "plain/plain_output.h"

namespace duo::plain {
namespace {

void Unheeded(int) {}

// A line longer than the pipe holds, its write cut short by a signal once the pipe is full: the
// rest follows, and the reader gets the line whole.
TEST(PlainOutput, ALineCutShortByASignalGoesOnWhole) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  fcntl(ends[1], F_SETPIPE_SZ, 4096);
  struct sigaction action {};
  struct sigaction before {};
  action.sa_handler = Unheeded;  // no SA_RESTART: the write returns what it has written
  sigaction(SIGWINCH, &action, &before);
  const std::string line(20000, 'x');
  const pthread_t writer = pthread_self();
  std::string got;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pthread_kill(writer, SIGWINCH);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    char buffer[4096];
    while (got.size() < line.size() + 1) {
      const ssize_t n = read(ends[0], buffer, sizeof buffer);
      if (n <= 0) {
        break;
      }
      got.append(buffer, static_cast<std::size_t>(n));
    }
  });
  PlainOutput(ends[1]).Line(line);
  reader.join();
  sigaction(SIGWINCH, &before, nullptr);
  close(ends[0]);
  close(ends[1]);
  EXPECT_TRUE(got == line + "\n") << got.size() << " bytes read";
}

[[noreturn]] void WriteToAFullDisk() {
  alarm(5);  // a write retried for ever ends here, by the alarm
  PlainOutput full(open("/dev/full", O_WRONLY));
  try {
    full.Line("six of clubs, place 1; 39 left");
  } catch (const SessionEnd& end) {
    std::exit(end.status == kFailureStatus ? 0 : 2);
  }
  std::exit(1);
}

TEST(PlainOutputDeathTest, AWriteThatFailsIsSaidAndEndsTheGame) {
  EXPECT_EXIT(WriteToAFullDisk(), testing::ExitedWithCode(0),
              "duo-drop: cannot write the game's lines: No space left on device");
}

}  // namespace
}  // namespace duo::plain
