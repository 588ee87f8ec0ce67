#include "sound/tone_renderer.h"

#include <algorithm>
#include <cmath>

namespace duo {

namespace {

// A quarter of full scale: clearly heard, never harsh.
constexpr double kAmplitude = 0.25 * 32767;

// The correction that turns a naive step at phase 0 into a band-limited one, spread over the
// sample on either side of the step (`t` is the phase in cycles, `dt` the phase step per sample).
double PolyBlep(double t, double dt) {
  if (t < dt) {
    double x = t / dt;
    return x + x - x * x - 1.0;
  }
  if (t > 1.0 - dt) {
    double x = (t - 1.0) / dt;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

}  // namespace

std::int64_t SampleAt(double seconds, int rate) {
  return std::llround(seconds * static_cast<double>(rate));
}

void ToneRenderer::Add(ScheduledTone tone) {
  std::int64_t earliest = tones_.empty() ? position_ : std::max(position_, tones_.back().end);
  tone.start = std::max(tone.start, earliest);
  if (tone.end > tone.start) {
    tones_.push_back(tone);
  }
}

double ToneRenderer::SquareSample(double increment) {
  double falling = phase_ + 0.5;
  falling -= std::floor(falling);
  double value =
      (phase_ < 0.5 ? 1.0 : -1.0) + PolyBlep(phase_, increment) - PolyBlep(falling, increment);
  phase_ += increment;
  phase_ -= std::floor(phase_);
  return value;
}

void ToneRenderer::Render(std::int16_t* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, ++position_) {
    while (!tones_.empty() && tones_.front().end <= position_) {
      tones_.pop_front();
    }
    out[i] = 0;
    if (tones_.empty() || tones_.front().start > position_) {
      continue;
    }
    double increment = static_cast<double>(tones_.front().frequency) / rate_;
    if (increment >= 0.5 || increment <= 0.0) {
      continue;
    }
    double value = std::clamp(SquareSample(increment) * kAmplitude, -32767.0, 32767.0);
    out[i] = static_cast<std::int16_t>(std::lround(value));
  }
}

}  // namespace duo
