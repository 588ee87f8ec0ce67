#pragma once

#include <cstdint>
#include <vector>

namespace duo::test {

// The magnitude spectrum of `samples` (a power of two of them) under a 4-term Blackman-Harris
// window, whose side lobes lie 92 dB down: bin i is i * rate / size hertz.
std::vector<double> Spectrum(const std::vector<std::int16_t>& samples);

}  // namespace duo::test
