/*
 * Places a bell on the renderer's sample timeline, behind the queued tones.
 */
#include "sound/bell.h"

#include <algorithm>

namespace duo {

void RingBell(ToneRenderer& renderer, std::int64_t& bellEnd, double seconds) {
  std::int64_t start = renderer.Position();
  if (JoinsLastBell(start, bellEnd)) {
    return;
  }
  if (!renderer.Queued().empty()) {
    // At position 1000, with the last tone ending at 5000, it starts at 5000.
    start = std::max(start, renderer.Queued().back().end);
  }
  bellEnd = start + SampleAt(seconds, renderer.Rate());
  renderer.Add({kBellFrequency, start, bellEnd});
}

}  // namespace duo
