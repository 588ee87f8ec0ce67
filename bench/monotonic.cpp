/*
 * Folds seconds and nanoseconds into one double; only differences between readings carry meaning.
 */
#include "monotonic.h"

#include <time.h>

namespace duo::bench {

double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace duo::bench
