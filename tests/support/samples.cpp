/*
 * Measures rendered audio by counting its swings across zero and finding where silence ends.
 */
#include "support/samples.h"

#include <algorithm>

namespace duo::test {

int SignChanges(const std::vector<std::int16_t>& samples, std::int64_t begin, std::int64_t end) {
  int changes = 0;
  int last = 0;
  for (std::int64_t i = begin; i < end; ++i) {
    int sign = (samples[i] > 0) - (samples[i] < 0);
    // Zeros leave the last sign standing, so 5, 0, -3, -2, 4 counts two changes.
    changes += sign != 0 && last != 0 && sign != last;
    last = sign != 0 ? sign : last;
  }
  return changes;
}

std::int64_t FirstSound(const std::vector<std::int16_t>& samples, std::int64_t from) {
  auto it = std::find_if(samples.begin() + from, samples.end(), [](auto s) { return s != 0; });
  return it - samples.begin();
}

}  // namespace duo::test
