#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace duo {

// A tone on the sample timeline: it sounds from sample `start` up to, not including, `end`.
struct ScheduledTone {
  int frequency = 0;
  std::int64_t start = 0;
  std::int64_t end = 0;
};

// The sample at `seconds` of a timeline that starts at sample 0. Tones are placed by their
// absolute times, so back-to-back tones share their boundary sample and no rounding piles up.
std::int64_t SampleAt(double seconds, int rate);

// Turns a timeline of tones into 16-bit samples: a square wave at a moderate volume, made of its
// odd harmonics below half the rate only, so that nothing folds back as an alias (a 12500 Hz
// tone at 48000 Hz is a sine). The phase runs on from tone to tone, so a series of short tones
// sounds as one sweep without clicks; where a group of tones starts after silence, or ends
// before it, the level ramps over about a millisecond so that no step is heard. Tones at or
// above half the rate are silent, but they keep their time. No threads: the caller renders
// block after block.
class ToneRenderer {
 public:
  explicit ToneRenderer(int rate);

  int Rate() const { return rate_; }
  // The samples rendered so far: the next sample Render writes.
  std::int64_t Position() const { return position_; }
  // Adds a tone after the ones queued. A start already rendered is moved to the next sample,
  // a start before the end of the last tone queued to that end.
  void Add(ScheduledTone tone);
  // Drops every queued tone; one sounding fades out over the ramp rather than stopping dead.
  void Clear();
  const std::deque<ScheduledTone>& Queued() const { return tones_; }
  void Render(std::int16_t* out, std::size_t count);

  // Moves on by `count` samples without writing them: tones that end before are dropped.
  void Skip(std::int64_t count);
  // Moves every queued tone `count` samples later; for tones that have not started to sound.
  void Delay(std::int64_t count);
  // The length of the ramps at the start and the end of a group of tones.
  std::int64_t RampSamples() const { return ramp_; }

 private:
  void StartTone(const ScheduledTone& tone);
  double Gain(const ScheduledTone& tone) const;
  double Wave() const;

  int rate_;
  std::int64_t ramp_;
  std::int64_t position_ = 0;
  double phase_ = 0;                // in cycles, at the sample Render writes next
  std::int64_t groupStart_ = 0;     // where the sounding group of back-to-back tones began
  std::int64_t soundingUntil_ = 0;  // the end of the last tone that has sounded
  std::size_t terms_ = 0;           // the odd harmonics of the sounding tone below half the rate
  std::vector<double> weights_;     // 1/k of each odd harmonic k, with the level of the square
  std::deque<ScheduledTone> tones_;
};

}  // namespace duo
