/*
 * Turns samples into a magnitude spectrum and searches it for energy away from a tone's harmonics.
 * Spectrum() windows the samples and transforms them in place; StrongestOffHarmonic() works back
 * from the spectrum's size to the width of a bin.
 */
#include "support/spectrum.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <utility>

namespace duo::test {

namespace {

// An in-place radix-2 Fourier transform, which needs a power of two as size. The first loop puts
// the data in bit-reversed order (of 8 items, 1 trades with 4 and 3 with 6); the second merges
// transforms of doubling length.
void Transform(std::vector<std::complex<double>>& data) {
  const std::size_t n = data.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; (j & bit) != 0; bit >>= 1) {
      j ^= bit;
    }
    j ^= bit;
    // Swapping only when i is below j keeps a pair from being swapped back.
    if (i < j) {
      std::swap(data[i], data[j]);
    }
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const double angle = -2 * std::numbers::pi / static_cast<double>(length);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += length) {
      std::complex<double> w(1);
      for (std::size_t k = 0; k < length / 2; ++k) {
        const std::complex<double> odd = data[i + k + length / 2] * w;
        // The difference is stored first, while data[i + k] still holds its old value.
        data[i + k + length / 2] = data[i + k] - odd;
        data[i + k] += odd;
        w *= step;
      }
    }
  }
}

}  // namespace

std::vector<double> Spectrum(const std::vector<std::int16_t>& samples) {
  const std::size_t n = samples.size();
  std::vector<std::complex<double>> data(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double x = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
    const double window =
        0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
    data[i] = samples[i] * window;
  }
  Transform(data);
  // For real input the upper half mirrors the lower, so half the bins suffice.
  std::vector<double> magnitude(n / 2);
  for (std::size_t i = 0; i < n / 2; ++i) {
    magnitude[i] = std::abs(data[i]);
  }
  return magnitude;
}

OffHarmonicLine StrongestOffHarmonic(const std::vector<double>& spectrum, int frequency, int rate) {
  // The spectrum holds half as many bins as there were samples, hence the doubling: 32768 bins at
  // 48000 Hz are about 0.73 Hz apart.
  const double binHz = static_cast<double>(rate) / static_cast<double>(2 * spectrum.size());
  const double fundamental = spectrum[static_cast<std::size_t>(std::lround(frequency / binHz))];
  OffHarmonicLine strongest{-1000, 0};
  double level = 0;
  for (std::size_t bin = 8; bin < spectrum.size(); ++bin) {
    const double hz = static_cast<double>(bin) * binHz;
    // The nearest multiple of the tone: for 440 Hz, a bin at 1000 Hz is measured against 880 and
    // lies 120 Hz off.
    const double harmonic = std::round(hz / frequency) * frequency;
    if (std::abs(hz - harmonic) > 6 * binHz && spectrum[bin] > level) {
      level = spectrum[bin];
      // Magnitudes are amplitudes, so a tenth of the fundamental gives -20 dB; if no bin
      // qualifies, the initial -1000 stays.
      strongest = {20 * std::log10(level / fundamental), hz};
    }
  }
  return strongest;
}

}  // namespace duo::test
