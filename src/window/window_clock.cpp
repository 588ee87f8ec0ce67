#include <ctime>

#include "window/window_ports.h"

namespace duo {
namespace {

constexpr long kNanosecondsPerHundredth = 10'000'000;

}  // namespace

TimeOfDay WindowClock::TimeOfDayNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec,
          static_cast<int>(now.tv_nsec / kNanosecondsPerHundredth)};
}

}  // namespace duo
