#pragma once

#include <cstdint>

#include "sound/tone_renderer.h"

namespace duo {

// The bell every speaker that renders its own samples rings: shorter than the Console's hold for
// a beep, so that beeps in a row are heard apart.
inline constexpr int kBellFrequency = 880;
inline constexpr double kBellSeconds = 0.2;

// The bell of a speaker that renders its own samples: a short tone after the tones queued. As with
// a terminal's bell, a ring while the last one still sounds or waits joins it, so that keys
// refused in a burst do not queue seconds of ringing that hold up every later tone. `bellEnd` is
// the sample where the last bell ends, kept by the caller (0 before the first).
void RingBell(ToneRenderer& renderer, std::int64_t& bellEnd);

}  // namespace duo
