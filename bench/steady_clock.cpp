/*
 * Reads the monotonic clock as seconds and sleeps until a time on it, or until a descriptor is
 * ready.
 */
#include "steady_clock.h"

#include <poll.h>
#include <time.h>

#include <cmath>

namespace duo::bench {

double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double SteadyClock::Now() {
  return MonotonicSeconds();
}

void SteadyClock::WaitUntil(double t, int wakeFd) {
  for (;;) {
    // Recomputed on each pass, so a signal that interrupts ppoll does not cut the wait short.
    double left = t - MonotonicSeconds();
    if (left <= 0) {
      return;
    }
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(left);
    timeout.tv_nsec = static_cast<long>((left - std::floor(left)) * 1e9);
    pollfd fd{wakeFd, POLLIN, 0};
    if (ppoll(&fd, wakeFd >= 0 ? 1 : 0, &timeout, nullptr) > 0) {
      return;
    }
  }
}

}  // namespace duo::bench
