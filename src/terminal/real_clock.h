#pragma once

#include "console/ports.h"
#include "terminal/signal_responder.h"

namespace duo {

// The steady clock, waits that sleep in ppoll (woken by a signal or the terminal closing), and
// the time of day from the system clock.
class RealClock : public Clock {
 public:
  explicit RealClock(SignalResponder& responder) : responder_(responder) {}
  double Now() override;
  void WaitUntil(double t) override;
  TimeOfDay TimeOfDayNow() override;

 private:
  SignalResponder& responder_;
};

}  // namespace duo
