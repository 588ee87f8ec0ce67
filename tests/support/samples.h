#pragma once

#include <cstdint>
#include <vector>

namespace duo::test {

// Sign changes of rendered audio from `begin` to `end`, passing over zero samples: one per half
// cycle of a tone.
int SignChanges(const std::vector<std::int16_t>& samples, std::int64_t begin, std::int64_t end);

// The index of the first sample from `from` that is not silent; the size when none is.
std::int64_t FirstSound(const std::vector<std::int16_t>& samples, std::int64_t from = 0);

}  // namespace duo::test
