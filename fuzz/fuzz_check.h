#pragma once

#include <cstdlib>

// A property the fuzz target holds for every input; a broken one stops the fuzzer with the input
// that broke it.
inline void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}
