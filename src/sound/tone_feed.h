#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "console/ports.h"
#include "sound/tone_renderer.h"

namespace duo {

// The tones of the steady clock's timeline, turned into samples for an audio device. The game
// places tones in seconds of the clock; the device takes blocks as it asks. The clock stays the
// authority: a device that asks early waits until the timeline allows (DueTime), one that falls
// behind loses its backlog, and a group of tones that would start too late for the device (a
// device just opened, samples already given) is moved later whole, so that none of it is lost.
//
// A group of tones starts two blocks after its time (more with spare blocks, see Start), the most
// that the device may have been given ahead of the clock: so its start never falls on samples
// already given, and sounds are heard at an even latency, never on the device's block boundaries.
//
// The game's side (Start, Stop, Bell) and the device's (DueTime, Fill) may run on two threads.
// The device's side reads the clock's Now() only.
class ToneFeed {
 public:
  ToneFeed(Clock& clock, int rate, int blockFrames);

  // `spareBlocks` more blocks of delay for a new group whose next tones may come without the
  // lead (the device not yet playing when they were asked for), so that they still fall on
  // samples not yet given.
  void Start(const Tone& tone, int spareBlocks = 0);
  void Stop();
  // An 880 Hz ring of `seconds` from now; one while the last still sounds or waits joins it.
  void Bell(double seconds);
  // The next sample the device gets, on the timeline where the clock's time t is SampleAt(t).
  std::int64_t Position();
  // Whether any tone waits or sounds.
  bool HasSound();
  // How long before a tone's end the next must be queued so that no gap is heard.
  double Lead() const;

  // Takes the format the device gave; the queued tones keep their times.
  void UseFormat(int rate, int blockFrames);
  // The clock's time from which the device may take its next `count` samples.
  double DueTime(std::size_t count);
  // Renders the device's next `count` samples. Returns whether the feed has been idle for
  // `idleSeconds`: nothing queued and nothing sounded for that long.
  bool Fill(std::int16_t* out, std::size_t count, double idleSeconds);

 private:
  std::int64_t TimelineNow() const;
  void Place(ScheduledTone tone);
  void CatchUp(std::int64_t now);

  Clock& clock_;
  mutable std::mutex mutex_;
  ToneRenderer renderer_;
  int blockFrames_;
  // The sample of the clock's time t is SampleAt(t); the sounding group of tones sounds `delay_`
  // samples after its time (two blocks, or more when it started late for the device), and the
  // tones that follow it back to back too.
  std::int64_t delay_ = 0;
  std::int64_t lastEnd_ = 0;  // the end of the last tone placed, with its delay
  std::int64_t bellEnd_ = 0;
  double lastSound_ = 0;  // the clock's time of the last block with sound in it
};

}  // namespace duo
