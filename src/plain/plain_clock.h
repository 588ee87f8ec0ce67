#pragma once

#include "console/ports.h"

namespace duo::plain {

// The steady clock, waits that sleep in ppoll (woken by a signal), and the time of day from the
// system clock.
class PlainClock : public Clock {
 public:
  double Now() override;
  void WaitUntil(double t) override;
  TimeOfDay TimeOfDayNow() override;
};

}  // namespace duo::plain
