// The plain front's clock: a pause lasts its whole time, however short.
#include <gtest/gtest.h>

#include "plain/plain_clock.h"

namespace duo::plain {
namespace {

TEST(PlainClock, APauseUnderASecondLastsItsTime) {
  PlainClock clock;
  for (double pause : {0.05, 0.3}) {
    const double until = clock.Now() + pause;
    clock.WaitUntil(until);
    EXPECT_GE(clock.Now(), until) << pause;
  }
}

}  // namespace
}  // namespace duo::plain
