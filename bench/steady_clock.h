#pragma once

#include "console/ports.h"

namespace duo::bench {

// A clock on CLOCK_MONOTONIC that sleeps in poll(), as a terminal's clock does; it stands in for
// the terminal's own clock in the in-process figures, which must run without a terminal.
class SteadyClock : public Clock {
 public:
  double Now() override;
  void WaitUntil(double t, int wakeFd = -1) override;
  TimeOfDay TimeOfDayNow() override { return {12, 34, 56, 50}; }
};

// Seconds on CLOCK_MONOTONIC, the time base of every figure.
double MonotonicSeconds();

}  // namespace duo::bench
