#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "console/ports.h"
#include "sound/tone_renderer.h"

namespace duo {

// The speaker on an audio device's own timeline. The device's audio thread calls Fill for every
// block it is about to play, and the time is the number of samples rendered so far; the program
// waits on that number, woken by the audio thread through an eventfd, so the next tone is queued
// just in time and the program stays at most one tone ahead of what is heard.
//
// When the device stops asking for samples, a wait ends at a safety deadline on the clock; from
// then on the speaker keeps the timing on the clock and sounds nothing.
class DeviceSpeaker : public Speaker {
 public:
  // `rate` and `blockFrames` are those the device gave.
  DeviceSpeaker(Clock& clock, int rate, int blockFrames);
  ~DeviceSpeaker() override;
  DeviceSpeaker(const DeviceSpeaker&) = delete;
  DeviceSpeaker& operator=(const DeviceSpeaker&) = delete;

  double Now() override;
  void WaitUntil(double t) override;
  double Lead() const override;
  // Blocks only when a tone is already waiting to start beyond the lead.
  void Start(const Tone& tone) override;
  void Stop() override;
  void Bell() override;

  // The audio thread's side: renders the next `count` samples and wakes a waiting program once
  // they reach its target.
  void Fill(std::int16_t* out, std::size_t count);

  int Rate() const { return rate_; }
  bool Stalled() const { return stalled_; }

 private:
  std::int64_t LeadSamples() const { return 2 * static_cast<std::int64_t>(blockFrames_); }
  void WaitForSample(std::int64_t target);
  void WaitForRoom();
  void DrainWake();
  void BecomeStalled();

  Clock& clock_;
  const int rate_;
  const int blockFrames_;
  int wakeFd_;

  std::mutex mutex_;
  ToneRenderer renderer_;     // shared with the audio thread, under mutex_
  std::int64_t bellEnd_ = 0;  // where the last bell ends, under mutex_
  std::atomic<std::int64_t> rendered_{0};
  std::atomic<std::int64_t> wakeAt_{-1};  // the sample a waiting program wants, or -1

  bool stalled_ = false;
  double stalledAt_ = 0;       // the speaker's time when the device stalled
  double stalledOnClock_ = 0;  // the clock's time then
};

}  // namespace duo
