#pragma once

namespace duo::bench {

// Seconds on CLOCK_MONOTONIC, the time base every figure is measured on.
double MonotonicSeconds();

}  // namespace duo::bench
