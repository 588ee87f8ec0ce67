#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sound/bell.h"
#include "sound/tone_renderer.h"

namespace duo {
namespace {

constexpr int kRate = 48000;

// The bells a renderer holds after rings at the given samples, each ring after rendering up to
// its sample; `toneFirst` queues a tone of 0.5 s before the first ring.
std::vector<ScheduledTone> Bells(const std::vector<std::int64_t>& rings, bool toneFirst) {
  ToneRenderer renderer(kRate);
  std::int64_t bellEnd = 0;
  if (toneFirst) {
    renderer.Add({440, 0, kRate / 2});
  }
  std::vector<ScheduledTone> bells;
  std::vector<std::int16_t> samples;
  for (std::int64_t at : rings) {
    samples.resize(static_cast<std::size_t>(at - renderer.Position()));
    renderer.Render(samples.data(), samples.size());
    RingBell(renderer, bellEnd, kBellSeconds);
    if (!renderer.Queued().empty() && renderer.Queued().back().frequency == kBellFrequency &&
        (bells.empty() || bells.back().start != renderer.Queued().back().start)) {
      bells.push_back(renderer.Queued().back());
    }
  }
  return bells;
}

TEST(Bell, ARingWhileTheLastStillSoundsOrWaitsJoinsIt) {
  const std::int64_t bell = SampleAt(kBellSeconds, kRate);
  struct Case {
    const char* name;
    std::vector<std::int64_t> rings;
    bool toneFirst;
    std::vector<std::int64_t> starts;  // of the bells that sound
  };
  const std::vector<Case> cases{
      {"a burst", {0, 10, bell / 2, bell - 1}, false, {0}},
      {"one after the last ended", {0, bell}, false, {0, bell}},
      {"waiting behind a tone", {0, kRate / 4}, true, {kRate / 2}},
      {"after the waiting one sounded", {0, kRate / 2 + bell}, true, {kRate / 2, kRate / 2 + bell}},
  };
  for (const Case& c : cases) {
    std::vector<std::int64_t> starts;
    for (const ScheduledTone& tone : Bells(c.rings, c.toneFirst)) {
      starts.push_back(tone.start);
      EXPECT_EQ(tone.end - tone.start, bell) << c.name;
    }
    EXPECT_EQ(starts, c.starts) << c.name;
  }
}

}  // namespace
}  // namespace duo
