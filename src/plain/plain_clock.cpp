/*
 * Gives steady time, the time of day, and waits that act on signals while they last.
 */
#include "plain/plain_clock.h"

#include <poll.h>

#include "plain/plain_signals.h"
#include "system/signals.h"
#include "system/system_time.h"

namespace duo::plain {

double PlainClock::Now() {
  return SteadySeconds();
}

void PlainClock::WaitUntil(double t) {
  for (;;) {
    ActOnSignals();
    // Worked out afresh each turn: woken 0.4 s into a 1 s wait, it sleeps 0.6 s more.
    const double left = t - Now();
    if (left <= 0) {
      return;
    }
    pollfd watched{SignalWakeFd(), POLLIN, 0};
    const timespec timeout = RelativeTimeout(left);
    if (ppoll(&watched, 1, &timeout, nullptr) > 0) {
      DrainSignalWake();
    }
  }
}

TimeOfDay PlainClock::TimeOfDayNow() {
  return LocalTimeOfDay();
}

}  // namespace duo::plain
