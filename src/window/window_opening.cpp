/*
 * Runs a blocking call on a second thread while the calling thread sleeps in ppoll on two
 * descriptors: the signal pipe, and a pipe the second thread writes once the call returns. Both
 * threads hold that pipe through a shared_ptr, so either may finish first. Each pass of the wait
 * looks at signals, then the deadline, then the pipe.
 */
#include "window/window_opening.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <memory>
#include <system_error>
#include <thread>

#include "system/signals.h"
#include "system/system_time.h"
#include "system/thread_signals.h"

namespace duo {
namespace {

// The pipe the opening thread writes once `open` has returned; whichever side lets go last
// closes it.
struct DoneSignal {
  DoneSignal() {
    if (pipe2(ends.data(), O_CLOEXEC) != 0) {
      throw std::system_error(errno, std::generic_category(), "cannot wait for the window");
    }
  }
  ~DoneSignal() {
    close(ends[0]);
    close(ends[1]);
  }
  DoneSignal(const DoneSignal&) = delete;
  DoneSignal& operator=(const DoneSignal&) = delete;
  std::array<int, 2> ends{};
};

void RunBlocked(const std::shared_ptr<DoneSignal>& done, const std::function<void()>& open) {
  // Comes before `open`, since threads started there inherit this mask.
  BlockAllButFaults();
  open();
  const char byte = 1;
  [[maybe_unused]] ssize_t written = write(done->ends[1], &byte, 1);
}

// Waits for the pipe or a signal, at most `left` seconds; true when the pipe is readable.
bool WaitForDone(int fd, double left) {
  const timespec timeout = RelativeTimeout(left);
  std::array<pollfd, 2> watched = {pollfd{SignalWakeFd(), POLLIN, 0}, pollfd{fd, POLLIN, 0}};
  // A timeout or an interrupted ppoll counts as not done; the caller's loop then looks at signals
  // and the deadline again.
  if (ppoll(watched.data(), watched.size(), &timeout, nullptr) <= 0) {
    return false;
  }
  return watched[1].revents != 0;
}

}  // namespace

OpeningEnd OpenWithin(double seconds, std::function<void()> open) {
  auto done = std::make_shared<DoneSignal>();
  std::thread opener([done, open = std::move(open)] { RunBlocked(done, open); });
  const double deadline = SteadySeconds() + seconds;
  for (;;) {
    const SignalNews news = TakeSignalNews();
    if (news.ending != 0) {
      // Destroying a std::thread still joinable would call std::terminate.
      opener.detach();
      return {OpeningEnd::Kind::Signalled, news.ending};
    }
    if (news.suspend) {
      StopForShell();
    }
    // Worked out anew each pass, so wake-ups do not stretch the limit: 4 seconds into 10, at most
    // 6 remain.
    const double left = deadline - SteadySeconds();
    if (left <= 0) {
      opener.detach();
      return {OpeningEnd::Kind::TimedOut, 0};
    }
    if (WaitForDone(done->ends[0], left)) {
      opener.join();
      return {};
    }
  }
}

}  // namespace duo
