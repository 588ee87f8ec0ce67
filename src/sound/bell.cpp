#include "sound/bell.h"

#include <algorithm>

namespace duo {

namespace {

constexpr int kBellFrequency = 880;
// Shorter than the Console's hold for a beep, so that beeps in a row are heard apart.
constexpr double kBellSeconds = 0.2;

}  // namespace

void RingBell(ToneRenderer& renderer, std::int64_t& bellEnd) {
  std::int64_t start = renderer.Position();
  if (start < bellEnd) {
    return;
  }
  if (!renderer.Queued().empty()) {
    start = std::max(start, renderer.Queued().back().end);
  }
  bellEnd = start + SampleAt(kBellSeconds, renderer.Rate());
  renderer.Add({kBellFrequency, start, bellEnd});
}

}  // namespace duo
