#include "web/web_clock.h"

#include <emscripten.h>

#include <algorithm>

#include "web/page.h"

namespace duo::web {

double WebClock::Now() {
  return emscripten_get_now() / 1000.0;
}

void WebClock::WaitUntil(double t) {
  // A timer may fire a little before the clock reaches the time asked for: wait again for the rest.
  for (;;) {
    const double left = t - Now();
    if (left <= 0) {
      return;
    }
    duo_web_sleep(std::max(1.0, left * 1000.0));
  }
}

TimeOfDay WebClock::TimeOfDayNow() {
  auto hundredths = static_cast<long>(duo_web_time_of_day());
  TimeOfDay time;
  time.hundredths = static_cast<int>(hundredths % 100);
  time.seconds = static_cast<int>(hundredths / 100 % 60);
  time.minutes = static_cast<int>(hundredths / 6000 % 60);
  time.hours = static_cast<int>(hundredths / 360000 % 24);
  return time;
}

}  // namespace duo::web
