/*
 * Takes the window clock's time of day from the system's local time.
 */
#include "system/system_time.h"
#include "window/window_ports.h"

namespace duo {

TimeOfDay WindowClock::TimeOfDayNow() {
  return LocalTimeOfDay();
}

}  // namespace duo
