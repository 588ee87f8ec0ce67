/*
 * Reads the system's clocks for the waits and the shuffle's seed, and turns a wait in seconds into
 * a timespec.
 */
#include "system/system_time.h"

#include <chrono>
#include <cmath>

namespace duo {

namespace {

constexpr double kNanosecondsPerSecond = 1e9;
constexpr long kNanosecondsPerHundredth = 10'000'000;

}  // namespace

double SteadySeconds() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double>(since).count();
}

TimeOfDay LocalTimeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // Integer division cuts the nanoseconds down to 0 to 99: 987,654,321 gives 98.
  return {local.tm_hour, local.tm_min, local.tm_sec,
          static_cast<int>(now.tv_nsec / kNanosecondsPerHundredth)};
}

timespec RelativeTimeout(double seconds) {
  // Rounding up comes before the split, so tv_nsec stays below one second: 1.5 becomes 1 s and
  // 500,000,000 ns.
  const double nanoseconds = std::ceil(seconds * kNanosecondsPerSecond);
  timespec timeout{};
  timeout.tv_sec = static_cast<time_t>(nanoseconds / kNanosecondsPerSecond);
  timeout.tv_nsec =
      static_cast<long>(nanoseconds - static_cast<double>(timeout.tv_sec) * kNanosecondsPerSecond);
  return timeout;
}

}  // namespace duo
