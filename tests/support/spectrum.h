#pragma once

#include <cstdint>
#include <vector>

namespace duo::test {

// The magnitude spectrum of `samples` (a power of two of them) under a 4-term Blackman-Harris
// window, whose side lobes lie 92 dB down: bin i is i * rate / size hertz.
std::vector<double> Spectrum(const std::vector<std::int16_t>& samples);

// The strongest line of `spectrum` more than six bins off the harmonics of a tone of `frequency`
// at `rate` (the lowest bins, where the window's own leak lies, left out), in dB against the
// fundamental, and where it lies: what an alias of the tone would raise.
struct OffHarmonicLine {
  double db = 0;
  double hz = 0;
};
OffHarmonicLine StrongestOffHarmonic(const std::vector<double>& spectrum, int frequency, int rate);

}  // namespace duo::test
