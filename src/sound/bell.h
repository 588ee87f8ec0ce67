#pragma once

#include <cstdint>

#include "sound/tone_renderer.h"

namespace duo {

// The bell every speaker that renders its own samples rings: shorter than the Console's hold for
// a beep, so that beeps in a row are heard apart.
inline constexpr int kBellFrequency = 880;
inline constexpr double kBellSeconds = 0.2;

// The one rule of every speaker's bell: as with a terminal's bell, a ring while the last one
// still sounds or waits joins it, so that keys refused in a burst do not queue seconds of ringing
// that hold up every later tone. `ringAt` is the sample the new bell would start at the soonest,
// `lastBellEnd` the sample where the last bell ends (0 before the first, and once the tones are
// stopped, the bell with them).
constexpr bool JoinsLastBell(std::int64_t ringAt, std::int64_t lastBellEnd) {
  return ringAt < lastBellEnd;
}

// The bell of a speaker that renders its own samples: a short tone after the tones queued, unless
// it joins the last one. `bellEnd` is the sample where the last bell ends, kept by the caller.
void RingBell(ToneRenderer& renderer, std::int64_t& bellEnd);

}  // namespace duo
