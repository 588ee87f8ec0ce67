#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "sound/tone_renderer.h"
#include "support/samples.h"

namespace duo {
namespace {

using test::SignChanges;

std::vector<std::int16_t> RenderAll(ToneRenderer& renderer, std::int64_t count) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(count));
  renderer.Render(out.data(), out.size());
  return out;
}

// The strength of `frequency` in the samples (the magnitude of one DFT bin, per sample).
double Strength(const std::vector<std::int16_t>& samples, double frequency, int rate) {
  double re = 0;
  double im = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    double angle = 2 * std::numbers::pi * frequency * static_cast<double>(i) / rate;
    re += samples[i] * std::cos(angle);
    im += samples[i] * std::sin(angle);
  }
  return std::hypot(re, im) / static_cast<double>(samples.size());
}

struct ToneCase {
  int frequency;
  int rate;
};

class RenderedTone : public testing::TestWithParam<ToneCase> {};

TEST_P(RenderedTone, SoundsForItsSamplesWithTwoSignChangesPerCycle) {
  const auto [frequency, rate] = GetParam();
  const double start = 0.0101;
  const double end = 0.2604;
  ToneRenderer renderer(rate);
  renderer.Add({frequency, SampleAt(start, rate), SampleAt(end, rate)});
  auto out = RenderAll(renderer, SampleAt(end, rate) + 100);
  const std::int64_t first = std::llround(start * rate);
  const std::int64_t last = std::llround(end * rate);

  for (std::int64_t i = 0; i < static_cast<std::int64_t>(out.size()); ++i) {
    if (i < first || i >= last) {
      ASSERT_EQ(out[i], 0) << "sample " << i << " is outside the tone";
    }
  }
  if (2 * frequency >= rate) {
    EXPECT_EQ(SignChanges(out, 0, out.size()), 0) << "at or above half the rate: silence";
    EXPECT_EQ(renderer.Position(), static_cast<std::int64_t>(out.size()));
    return;
  }
  // An edge may fall exactly on a sample (a zero), but never on both ends of the tone.
  EXPECT_TRUE(out[first] != 0 || out[first + 1] != 0);
  EXPECT_TRUE(out[last - 1] != 0 || out[last - 2] != 0);
  const double ideal = 2.0 * frequency * static_cast<double>(last - first) / rate;
  EXPECT_NEAR(SignChanges(out, first, last), ideal, 1.0);
}

INSTANTIATE_TEST_SUITE_P(FrequencyByRate, RenderedTone,
                         testing::Values(ToneCase{37, 44100}, ToneCase{37, 48000},
                                         ToneCase{50, 44100}, ToneCase{50, 48000},
                                         ToneCase{200, 44100}, ToneCase{200, 48000},
                                         ToneCase{1200, 44100}, ToneCase{1200, 48000},
                                         ToneCase{12500, 44100}, ToneCase{12500, 48000},
                                         ToneCase{22050, 44100}, ToneCase{24000, 48000},
                                         ToneCase{32767, 44100}, ToneCase{32767, 48000}));

TEST(ToneRenderer, PhaseRunsOnAcrossBackToBackTones) {
  // 120 tones of 1000 Hz and 2000 Hz in turn, each 100 samples: a phase restarted at each tone
  // would gain or lose a fraction of a half cycle at every boundary.
  const int rate = 48000;
  ToneRenderer renderer(rate);
  double ideal = 0;
  for (int i = 0; i < 120; ++i) {
    int frequency = i % 2 == 0 ? 1000 : 2000;
    renderer.Add({frequency, 100 + i * 100, 200 + i * 100});
    ideal += 2.0 * frequency * 100 / rate;
  }
  auto out = RenderAll(renderer, 12100);
  EXPECT_NEAR(SignChanges(out, 100, 12100), ideal, 1.0);
}

TEST(ToneRenderer, BandLimitsItsEdges) {
  // At 12500 Hz and 48000 Hz a plain square folds its third harmonic (37500 Hz) down to
  // 10500 Hz at a third of the fundamental's strength; the band-limited edges keep it far lower.
  const int rate = 48000;
  ToneRenderer renderer(rate);
  renderer.Add({12500, 0, rate});
  auto out = RenderAll(renderer, rate);
  double fundamental = Strength(out, 12500, rate);
  EXPECT_GT(fundamental, 0.25 * 32767 * 0.5);
  EXPECT_LT(Strength(out, 10500, rate), fundamental / 10);
}

TEST(ToneRenderer, LateOrOverlappingStartsMoveToTheFreeSample) {
  ToneRenderer renderer(48000);
  auto out = RenderAll(renderer, 500);
  renderer.Add({1000, 100, 800});    // already rendered up to 500
  renderer.Add({2000, 700, 1200});   // overlaps the first
  renderer.Add({3000, 1500, 1400});  // ends before it starts
  ASSERT_EQ(renderer.Queued().size(), 2u);
  EXPECT_EQ(renderer.Queued()[0].start, 500);
  EXPECT_EQ(renderer.Queued()[1].start, 800);
  EXPECT_EQ(renderer.Queued()[1].end, 1200);
}

TEST(ToneRenderer, GivesTheSameSamplesWhateverTheBlockSize) {
  const int rate = 48000;
  auto timeline = [&] {
    ToneRenderer renderer(rate);
    renderer.Add({37, 10, 3000});
    renderer.Add({12500, 3000, 3321});
    renderer.Add({30000, 3321, 4000});  // silent, but keeps its time
    renderer.Add({200, 4000, 9000});
    renderer.Add({1200, 9500, 17000});  // after a rest
    return renderer;
  };
  const std::int64_t total = 20000;
  ToneRenderer whole = timeline();
  auto expected = RenderAll(whole, total);
  for (std::size_t block : {1u, 7u, 512u, 4096u}) {
    ToneRenderer renderer = timeline();
    std::vector<std::int16_t> out(total);
    for (std::size_t at = 0; at < out.size(); at += block) {
      renderer.Render(out.data() + at, std::min(block, out.size() - at));
    }
    EXPECT_EQ(out, expected) << "blocks of " << block;
  }
}

}  // namespace
}  // namespace duo
