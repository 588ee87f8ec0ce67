#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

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

// Turns a timeline of tones into 16-bit samples: a square wave at a moderate volume whose phase
// runs on from tone to tone (a series of short tones sounds as one sweep, without clicks), with
// band-limited edges so that high tones do not alias. Tones at or above half the rate are
// silent, but they keep their time. No threads: the caller renders block after block.
class ToneRenderer {
 public:
  explicit ToneRenderer(int rate) : rate_(rate) {}

  int Rate() const { return rate_; }
  // The samples rendered so far: the next sample Render writes.
  std::int64_t Position() const { return position_; }
  // Adds a tone after the ones queued. A start already rendered is moved to the next sample,
  // a start before the end of the last tone queued to that end.
  void Add(ScheduledTone tone);
  // Drops every queued tone, the sounding one too.
  void Clear() { tones_.clear(); }
  const std::deque<ScheduledTone>& Queued() const { return tones_; }
  void Render(std::int16_t* out, std::size_t count);

 private:
  double SquareSample(double increment);

  int rate_;
  std::int64_t position_ = 0;
  double phase_ = 0.25;  // in cycles; starts between two edges so a first tone starts at full level
  std::deque<ScheduledTone> tones_;
};

}  // namespace duo
