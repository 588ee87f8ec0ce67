#pragma once

// Time as the native fronts (the terminal and the window) read it from the system: the local time
// of day for the shuffle's seed, the steady clock and the timeouts of their waits.

#include <ctime>

#include "console/ports.h"

namespace duo {

// The system's time of day in the local zone, to the hundredth, as the shuffle's seed wants it.
TimeOfDay LocalTimeOfDay();

// The steady clock, in seconds from an arbitrary start.
double SteadySeconds();

// A relative timeout for ppoll: an absolute one would fail under a frozen time of day. Rounded up,
// so that a wait never wakes just before its time and has to go round again.
timespec RelativeTimeout(double seconds);

}  // namespace duo
