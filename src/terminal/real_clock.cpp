#include "terminal/real_clock.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>

#include "terminal/signals.h"

namespace duo {
namespace {

constexpr double kNanosecondsPerSecond = 1e9;
constexpr long kNanosecondsPerHundredth = 10'000'000;

// A relative timeout: an absolute one would fail under a frozen time of day, and it is rounded up
// so that a wait never wakes just before its time and has to go round again.
timespec Relative(double seconds) {
  const double nanoseconds = std::ceil(seconds * kNanosecondsPerSecond);
  timespec timeout{};
  timeout.tv_sec = static_cast<time_t>(nanoseconds / kNanosecondsPerSecond);
  timeout.tv_nsec =
      static_cast<long>(nanoseconds - static_cast<double>(timeout.tv_sec) * kNanosecondsPerSecond);
  return timeout;
}

}  // namespace

double RealClock::Now() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double>(since).count();
}

void RealClock::WaitUntil(double t, int wakeFd) {
  for (;;) {
    responder_.Respond();
    const double left = t - Now();
    if (left <= 0) {
      return;
    }
    // The terminal is watched for its closing only (no events asked for): without a controlling
    // terminal no hang-up signal comes, and a tone must not hold the end up.
    pollfd watched[3] = {{SignalWakeFd(), POLLIN, 0}, {STDIN_FILENO, 0, 0}, {wakeFd, POLLIN, 0}};
    const nfds_t count = wakeFd >= 0 ? 3 : 2;
    const timespec timeout = Relative(left);
    if (ppoll(watched, count, &timeout, nullptr) <= 0) {
      continue;
    }
    if (watched[0].revents != 0) {
      DrainSignalWake();
    }
    if (watched[1].revents != 0) {
      responder_.Respond();
      responder_.TerminalGone();
    }
    if (count == 3 && watched[2].revents != 0) {
      responder_.Respond();
      return;
    }
  }
}

TimeOfDay RealClock::TimeOfDayNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec,
          static_cast<int>(now.tv_nsec / kNanosecondsPerHundredth)};
}

}  // namespace duo
