// The system's clocks: the timeout a wait hands to ppoll.
#include <gtest/gtest.h>

#include "system/system_time.h"

namespace duo {
namespace {

// Whole seconds and the nanoseconds under one, as ppoll takes them (it refuses 10^9 or more),
// rounded up so that a wait never ends before its time.
TEST(RelativeTimeout, SecondsAndTheNanosecondsUnderOneRoundedUp) {
  struct Case {
    double seconds;
    time_t wholeSeconds;
    long nanoseconds;
  };
  const Case cases[] = {
      {0, 0, 0},
      {0.25, 0, 250'000'000},
      {1, 1, 0},
      {1.5, 1, 500'000'000},
      {2.0000000001, 2, 1},
      {3600.75, 3600, 750'000'000},
  };
  for (const Case& c : cases) {
    const timespec timeout = RelativeTimeout(c.seconds);
    EXPECT_EQ(timeout.tv_sec, c.wholeSeconds) << c.seconds;
    EXPECT_EQ(timeout.tv_nsec, c.nanoseconds) << c.seconds;
  }
}

}  // namespace
}  // namespace duo
