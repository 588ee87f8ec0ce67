#pragma once

#include <cstdint>

#include "console/settings.h"
#include "sound/tone_renderer.h"

namespace duo {

// The bell every speaker that renders its own samples rings, for as long as the run's settings
// say (Settings::bellSeconds, shorter than the Console's hold for a beep).
inline constexpr int kBellFrequency = 880;
inline constexpr double kBellSeconds = Settings{}.bellSeconds;

// The one rule of every speaker's bell: as with a terminal's bell, a ring while the last one
// still sounds or waits joins it, so that keys refused in a burst do not queue seconds of ringing
// that hold up every later tone. `ringAt` is the sample the new bell would start at the soonest,
// `lastBellEnd` the sample where the last bell ends (0 before the first, and once the tones are
// stopped, the bell with them).
constexpr bool JoinsLastBell(std::int64_t ringAt, std::int64_t lastBellEnd) {
  return ringAt < lastBellEnd;
}

// The bell of a speaker that renders its own samples: a tone of `seconds` after the tones queued,
// unless it joins the last one. `bellEnd` is the sample where the last bell ends, kept by the
// caller.
void RingBell(ToneRenderer& renderer, std::int64_t& bellEnd, double seconds);

}  // namespace duo
