// The exit words on a pipe that takes nothing, one whose reader has gone and one a signal cuts:
// each gives up with its reason instead of waiting, and leaves the pipe blocking for the others
// who share it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <thread>

#include "system/exit_words.h"
#include "system/signals.h"
#include "system/system_time.h"

namespace duo {
namespace {

class Pipe {
 public:
  Pipe() { EXPECT_EQ(pipe2(ends_.data(), O_CLOEXEC), 0); }
  ~Pipe() {
    CloseReader();
    close(ends_[1]);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int writer() const { return ends_[1]; }
  void CloseReader() {
    if (ends_[0] >= 0) {
      close(ends_[0]);
      ends_[0] = -1;
    }
  }
  void Fill() {
    const int flags = fcntl(writer(), F_GETFL);
    fcntl(writer(), F_SETFL, flags | O_NONBLOCK);
    const std::string junk(4096, 'x');
    while (write(writer(), junk.data(), junk.size()) > 0) {
    }
    fcntl(writer(), F_SETFL, flags);
  }

 private:
  std::array<int, 2> ends_{-1, -1};
};

TEST(ExitWords, AFullPipeIsGivenUpAtTheDeadlineAndLeftBlocking) {
  InstallSignalHandlers();
  Pipe pipe;
  pipe.Fill();
  const BoundedWrite written = WriteBefore(pipe.writer(), "deal 7: not finished\n",
                                           SteadySeconds() + 0.1, EndingsSoFar().count);
  EXPECT_EQ(written.end, BoundedWrite::End::Stalled);
  EXPECT_EQ(fcntl(pipe.writer(), F_GETFL) & O_NONBLOCK, 0);
}

TEST(ExitWords, AReaderGoneIsARefusalWithEpipe) {
  InstallSignalHandlers();  // SIGPIPE ignored
  Pipe pipe;
  pipe.CloseReader();
  const BoundedWrite written =
      WriteBefore(pipe.writer(), "deal 7: won\n", SteadySeconds() + 30, EndingsSoFar().count);
  EXPECT_EQ(written.end, BoundedWrite::End::Refused);
  EXPECT_EQ(written.error, EPIPE);
}

// A second signal at the exit ends the wait at once, with that signal for the status.
TEST(ExitWords, AnEndingSignalDuringTheWordsEndsThem) {
  InstallSignalHandlers();
  Pipe pipe;
  pipe.Fill();
  const unsigned before = EndingsSoFar().count;
  const pthread_t self = pthread_self();
  std::thread signaller([&] {
    while (true) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (EndingsSoFar().count != before) {
        return;
      }
      pthread_kill(self, SIGUSR2);
    }
  });
  const BoundedWrite written =
      WriteBefore(pipe.writer(), "deal 7: not finished\n", SteadySeconds() + 30, before);
  signaller.join();
  EXPECT_EQ(written.end, BoundedWrite::End::Signalled);
  EXPECT_EQ(written.signal, SIGUSR2);
}

}  // namespace
}  // namespace duo
