#include "terminal/real_clock.h"

#include <poll.h>
#include <unistd.h>

#include "system/signals.h"
#include "system/system_time.h"

namespace duo {

double RealClock::Now() {
  return SteadySeconds();
}

void RealClock::WaitUntil(double t) {
  for (;;) {
    responder_.Respond();
    const double left = t - Now();
    if (left <= 0) {
      return;
    }
    // The terminal is watched for its closing only (no events asked for): without a controlling
    // terminal no hang-up signal comes, and a tone must not hold the end up.
    pollfd watched[2] = {{SignalWakeFd(), POLLIN, 0}, {STDIN_FILENO, 0, 0}};
    const timespec timeout = RelativeTimeout(left);
    if (ppoll(watched, 2, &timeout, nullptr) <= 0) {
      continue;
    }
    if (watched[0].revents != 0) {
      DrainSignalWake();
    }
    if (watched[1].revents != 0) {
      responder_.Respond();
      responder_.TerminalGone();
    }
  }
}

TimeOfDay RealClock::TimeOfDayNow() {
  return LocalTimeOfDay();
}

}  // namespace duo
