#include "sound/tone_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace duo {

namespace {

// A quarter of full scale: clearly heard, never harsh.
constexpr double kAmplitude = 0.25 * 32767;
// The ramp where a group of tones starts or ends.
constexpr double kRampSeconds = 0.001;

bool Audible(const ScheduledTone& tone, int rate) {
  return tone.frequency > 0 && 2 * static_cast<std::int64_t>(tone.frequency) < rate;
}

}  // namespace

std::int64_t SampleAt(double seconds, int rate) {
  return std::llround(seconds * static_cast<double>(rate));
}

ToneRenderer::ToneRenderer(int rate)
    : rate_(rate), ramp_(std::max<std::int64_t>(1, SampleAt(kRampSeconds, rate))) {}

void ToneRenderer::Add(ScheduledTone tone) {
  std::int64_t earliest = tones_.empty() ? position_ : std::max(position_, tones_.back().end);
  tone.start = std::max(tone.start, earliest);
  if (tone.end > tone.start) {
    tones_.push_back(tone);
  }
}

void ToneRenderer::Clear() {
  if (!tones_.empty() && tones_.front().start < position_ && Audible(tones_.front(), rate_)) {
    ScheduledTone sounding = tones_.front();
    sounding.end = std::min(sounding.end, position_ + ramp_);
    if (soundingUntil_ == tones_.front().end) {
      soundingUntil_ = sounding.end;  // the same tone, only shorter: no new start
    }
    tones_.assign(1, sounding);
    return;
  }
  tones_.clear();
}

void ToneRenderer::Skip(std::int64_t count) {
  if (count <= 0) {
    return;
  }
  const std::int64_t target = position_ + count;
  if (!tones_.empty() && tones_.front().start < target && tones_.front().end > position_) {
    // Samples of sound are lost: whatever sounds after the skip starts again with a ramp.
    soundingUntil_ = -1;
  }
  while (!tones_.empty() && tones_.front().end <= target) {
    tones_.pop_front();
  }
  position_ = target;
}

void ToneRenderer::Delay(std::int64_t count) {
  for (ScheduledTone& tone : tones_) {
    tone.start += count;
    tone.end += count;
  }
}

void ToneRenderer::StartTone(const ScheduledTone& tone) {
  if (tone.start != soundingUntil_) {
    // After silence: a new group, its phase from zero, its level ramped up.
    groupStart_ = std::max(tone.start, position_);
    phase_ = 0;
  }
  soundingUntil_ = tone.end;
  // The odd harmonics k with k * frequency below half the rate: k = 1, 3, ... up to `below`.
  const std::int64_t below = (rate_ - 1) / (2 * static_cast<std::int64_t>(tone.frequency));
  terms_ = static_cast<std::size_t>((below + 1) / 2);
  while (weights_.size() < terms_) {
    const double k = static_cast<double>(2 * weights_.size() + 1);
    weights_.push_back(kAmplitude * 4 / (std::numbers::pi * k));
  }
}

double ToneRenderer::Gain(const ScheduledTone& tone) const {
  double up = (static_cast<double>(position_ - groupStart_) + 0.5) / static_cast<double>(ramp_);
  double down = 1;
  bool followed = tones_.size() > 1 && tones_[1].start == tone.end && Audible(tones_[1], rate_);
  if (!followed) {
    down = (static_cast<double>(tone.end - position_) - 0.5) / static_cast<double>(ramp_);
  }
  double x = std::clamp(std::min(up, down), 0.0, 1.0);
  double s = std::sin(std::numbers::pi / 2 * x);
  return s * s;
}

// The sum of the first terms_ odd harmonics at phase_, each sine from the two before it.
double ToneRenderer::Wave() const {
  const double x = 2 * std::numbers::pi * phase_;
  const double twiceCos = 2 * std::cos(2 * x);
  double sine = std::sin(x);
  double before = -sine;
  double sum = 0;
  for (std::size_t j = 0; j < terms_; ++j) {
    sum += weights_[j] * sine;
    const double next = twiceCos * sine - before;
    before = sine;
    sine = next;
  }
  return sum;
}

void ToneRenderer::Render(std::int16_t* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, ++position_) {
    while (!tones_.empty() && tones_.front().end <= position_) {
      tones_.pop_front();
    }
    out[i] = 0;
    if (tones_.empty() || tones_.front().start > position_ || !Audible(tones_.front(), rate_)) {
      continue;
    }
    const ScheduledTone& tone = tones_.front();
    if (soundingUntil_ != tone.end) {
      StartTone(tone);
    }
    double value = std::clamp(Wave() * Gain(tone), -32767.0, 32767.0);
    out[i] = static_cast<std::int16_t>(std::lround(value));
    phase_ += static_cast<double>(tone.frequency) / rate_;
    phase_ -= std::floor(phase_);
  }
}

}  // namespace duo
