#pragma once

#include "console/ports.h"

namespace duo::web {

// The page's clock: performance.now() for steady time, waits on the page's timers (which let the
// page handle its events meanwhile), and the local time of day.
class WebClock : public Clock {
 public:
  double Now() override;
  // There are no file descriptors in the page: `wakeFd` is never anything but -1.
  void WaitUntil(double t, int wakeFd = -1) override;
  TimeOfDay TimeOfDayNow() override;
};

}  // namespace duo::web
