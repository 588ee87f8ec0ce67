#pragma once

#include "console/ports.h"

namespace duo::web {

// The page's clock: performance.now() for steady time, waits on the page's timers (which let the
// page handle its events meanwhile), and the local time of day.
class WebClock : public Clock {
 public:
  double Now() override;
  void WaitUntil(double t) override;
  TimeOfDay TimeOfDayNow() override;
};

}  // namespace duo::web
