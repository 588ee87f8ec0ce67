#include "terminal/real_clock.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>

#include "terminal/signals.h"
#include "terminal/system_time.h"

namespace duo {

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
    const timespec timeout = RelativeTimeout(left);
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
  return LocalTimeOfDay();
}

}  // namespace duo
