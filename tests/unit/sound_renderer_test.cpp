#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "sound/tone_renderer.h"
#include "support/samples.h"
#include "support/spectrum.h"

namespace duo {
namespace {

using test::FirstSound;
using test::SignChanges;

std::vector<std::int16_t> RenderAll(ToneRenderer& renderer, std::int64_t count) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(count));
  renderer.Render(out.data(), out.size());
  return out;
}

struct ToneCase {
  int frequency;
  int rate;
};

// "Hz37At44100", so that each case keeps its name from run to run.
std::string ToneCaseName(const testing::TestParamInfo<ToneCase>& info) {
  return "Hz" + std::to_string(info.param.frequency) + "At" + std::to_string(info.param.rate);
}

class RenderedTone : public testing::TestWithParam<ToneCase> {};

TEST_P(RenderedTone, SoundsForItsSamplesWithTwoSignChangesPerCycle) {
  const auto [frequency, rate] = GetParam();
  const double start = 0.0101;
  const double end = 0.2604;
  ToneRenderer renderer(rate);
  renderer.Add({frequency, SampleAt(start, rate), SampleAt(end, rate)});
  auto out = RenderAll(renderer, SampleAt(end, rate) + 100);
  // Worked out apart from SampleAt, as a check on its rounding: at 48000 Hz the start 484.8
  // becomes 485 and the end 12499.2 becomes 12499, so samples 485 to 12498 sound.
  const std::int64_t first = std::llround(start * rate);
  const std::int64_t last = std::llround(end * rate);

  for (std::int64_t i = 0; i < static_cast<std::int64_t>(out.size()); ++i) {
    if (i < first || i >= last) {
      ASSERT_EQ(out[i], 0) << "sample " << i << " is outside the tone";
    }
  }
  // At exactly half the rate, as with 24000 Hz at 48000 Hz, the tone is silent too, yet it must
  // still use up its time, hence the look at Position.
  if (2 * frequency >= rate) {
    EXPECT_EQ(SignChanges(out, 0, out.size()), 0) << "at or above half the rate: silence";
    EXPECT_EQ(renderer.Position(), static_cast<std::int64_t>(out.size()));
    return;
  }
  // An edge may fall exactly on a sample (a zero), but never on both ends of the tone.
  EXPECT_TRUE(out[first] != 0 || out[first + 1] != 0);
  EXPECT_TRUE(out[last - 1] != 0 || out[last - 2] != 0);
  // The ramps at either end may round a half cycle's samples to zero.
  const double ideal = 2.0 * frequency * static_cast<double>(last - first) / rate;
  EXPECT_NEAR(SignChanges(out, first, last), ideal, 2.0);
}

INSTANTIATE_TEST_SUITE_P(FrequencyByRate, RenderedTone,
                         testing::Values(ToneCase{37, 44100}, ToneCase{37, 48000},
                                         ToneCase{50, 44100}, ToneCase{50, 48000},
                                         ToneCase{200, 44100}, ToneCase{200, 48000},
                                         ToneCase{1200, 44100}, ToneCase{1200, 48000},
                                         ToneCase{12500, 44100}, ToneCase{12500, 48000},
                                         ToneCase{22050, 44100}, ToneCase{24000, 48000},
                                         ToneCase{32767, 44100}, ToneCase{32767, 48000}),
                         ToneCaseName);

TEST(ToneRenderer, PhaseRunsOnAcrossBackToBackTones) {
  // 120 tones of 1000 Hz and 2000 Hz in turn, each 100 samples: a phase restarted at each tone
  // would gain or lose a fraction of a half cycle at every boundary.
  const int rate = 48000;
  ToneRenderer renderer(rate);
  double ideal = 0;
  for (int i = 0; i < 120; ++i) {
    int frequency = i % 2 == 0 ? 1000 : 2000;
    renderer.Add({frequency, 100 + i * 100, 200 + i * 100});
    // 100 samples hold 4.17 sign changes at 1000 Hz and 8.33 at 2000 Hz, so the 60 pairs come to
    // 750. Neither is whole, which is why a restart at the boundaries would show.
    ideal += 2.0 * frequency * 100 / rate;
  }
  auto out = RenderAll(renderer, 12100);
  EXPECT_NEAR(SignChanges(out, 100, 12100), ideal, 1.0);
}

class AliasFloor : public testing::TestWithParam<ToneCase> {};

TEST_P(AliasFloor, EveryLineOffTheTonesHarmonicsIsAtLeast80DbBelowItsFundamental) {
  // A square made of its harmonics below half the rate has no alias: a plain one at 12500 Hz and
  // 48000 Hz folds its third harmonic (37500 Hz) to 10500 Hz at a third of the fundamental.
  const auto [frequency, rate] = GetParam();
  const std::size_t size = 32768;
  ToneRenderer renderer(rate);
  // Twice the analysed length, so that the end ramp stays outside the window.
  renderer.Add({frequency, 0, 2 * static_cast<std::int64_t>(size)});
  RenderAll(renderer, renderer.RampSamples() + 100);  // past the ramp
  auto spectrum = test::Spectrum(RenderAll(renderer, static_cast<std::int64_t>(size)));
  const double binHz = static_cast<double>(rate) / size;
  // At 48000 Hz the bins are 48000 / 32768 = 1.46 Hz apart, so 12500 Hz falls in bin 8533. A
  // silent render has no stray lines either, so the limit below means something only if the tone
  // is there.
  EXPECT_GT(spectrum[static_cast<std::size_t>(std::lround(frequency / binHz))], 0)
      << "the tone sounds";
  const test::OffHarmonicLine strongest = test::StrongestOffHarmonic(spectrum, frequency, rate);
  EXPECT_LT(strongest.db, -80) << "at " << strongest.hz << " Hz";
}

INSTANTIATE_TEST_SUITE_P(EveryToneOfTheGame, AliasFloor,
                         testing::Values(ToneCase{37, 44100}, ToneCase{37, 48000},
                                         ToneCase{50, 44100}, ToneCase{50, 48000},
                                         ToneCase{201, 44100}, ToneCase{202, 48000},
                                         ToneCase{880, 44100}, ToneCase{880, 48000},
                                         ToneCase{1199, 44100}, ToneCase{1200, 48000},
                                         ToneCase{12500, 44100}, ToneCase{12500, 48000},
                                         ToneCase{12500, 96000}),
                         ToneCaseName);

// Root mean square from begin up to but not including end. The range must not be empty, as its
// length is the divisor.
double Rms(const std::vector<std::int16_t>& samples, std::int64_t begin, std::int64_t end) {
  double sum = 0;
  for (std::int64_t i = begin; i < end; ++i) {
    sum += static_cast<double>(samples[i]) * samples[i];
  }
  return std::sqrt(sum / static_cast<double>(end - begin));
}

TEST(ToneRenderer, RampsWhereAGroupStartsOrStopsAndNowhereBetweenItsTones) {
  const int rate = 48000;
  ToneRenderer renderer(rate);
  const std::int64_t ramp = renderer.RampSamples();
  EXPECT_NEAR(static_cast<double>(ramp), 48, 1) << "about a millisecond";
  renderer.Add({1000, 1000, 3000});
  renderer.Add({1500, 3000, 5000});  // back to back
  renderer.Add({1000, 8000, 10000});
  auto out = RenderAll(renderer, 12000);
  // The reference comes from the middle of the first tone, clear of its ramps, and covers about 21
  // of its 48-sample cycles.
  const double full = Rms(out, 1500, 2500);
  // Within a group the level holds across the boundary; at its ends it rises and falls.
  EXPECT_NEAR(Rms(out, 3000 - ramp, 3000 + ramp), full, 0.05 * full);
  EXPECT_LT(Rms(out, 1000, 1000 + ramp / 4), 0.1 * full);
  EXPECT_LT(Rms(out, 5000 - ramp / 4, 5000), 0.1 * full);
  EXPECT_LT(Rms(out, 8000, 8000 + ramp / 4), 0.1 * full);
  EXPECT_NEAR(Rms(out, 1000 + ramp, 1000 + 2 * ramp), full, 0.1 * full);
  // No sample jumps by more than a ramp's step at a group's edge.
  for (std::int64_t edge : {1000, 5000, 8000, 10000}) {
    // Compares four neighbouring pairs, from edge - 2 to edge + 2, to take in both sides of the
    // edge. The boundary at 3000 is not in the list, since the sound runs on there at full level.
    for (std::int64_t i = edge - 2; i < edge + 2; ++i) {
      EXPECT_LT(std::abs(out[i + 1] - out[i]), 0.05 * full) << "at sample " << i;
    }
  }
}

TEST(ToneRenderer, ClearFadesTheSoundingToneOutAndDropsTheRest) {
  ToneRenderer renderer(48000);
  renderer.Add({440, 0, 10000});
  renderer.Add({660, 10000, 20000});
  auto before = RenderAll(renderer, 5000);
  renderer.Clear();
  auto after = RenderAll(renderer, 15000);
  const std::int64_t ramp = renderer.RampSamples();
  EXPECT_LT(std::abs(after[0] - before.back()), 0.05 * 8192) << "no step at the stop";
  EXPECT_EQ(FirstSound(after, ramp), std::ssize(after)) << "silent after the fade";

  // A tone due just as the stop comes has not sounded: nothing of it is heard.
  ToneRenderer due(48000);
  due.Add({440, 5000, 10000});
  RenderAll(due, 5000);
  due.Clear();
  EXPECT_TRUE(due.Queued().empty());
  auto rest = RenderAll(due, 1000);
  EXPECT_EQ(FirstSound(rest), std::ssize(rest));
}

TEST(ToneRenderer, TheClickKeepsItsLevelAgainstTheSweep) {
  const int rate = 48000;
  auto level = [&](int frequency) {
    ToneRenderer renderer(rate);
    renderer.Add({frequency, 0, rate});
    auto out = RenderAll(renderer, rate);
    // The second quarter of the one-second tone has no ramp in it. The 1.5 dB allowed below means
    // a level ratio between about 0.84 and 1.19.
    return Rms(out, rate / 4, rate / 2);
  };
  const double sweep = level(700);
  EXPECT_NEAR(20 * std::log10(level(12500) / sweep), 0, 1.5);
  EXPECT_NEAR(20 * std::log10(level(200) / sweep), 0, 1.5);
}

TEST(ToneRenderer, SkipDropsWhatEndsBeforeAndDelayMovesTheQueueLater) {
  ToneRenderer renderer(48000);
  renderer.Add({440, 100, 200});
  renderer.Add({660, 300, 400});
  // Position 250 is past the end of the first tone but before the second, so only the first goes.
  // The delay then moves 300 to 350, which is offset 100 in a render that begins at 250.
  renderer.Skip(250);
  ASSERT_EQ(renderer.Queued().size(), 1u);
  EXPECT_EQ(renderer.Position(), 250);
  renderer.Delay(50);
  EXPECT_EQ(renderer.Queued()[0].start, 350);
  auto out = RenderAll(renderer, 300);
  EXPECT_EQ(FirstSound(out), 101) << "the delayed tone sounds from its new start (a sine's 0)";
}

TEST(ToneRenderer, LateOrOverlappingStartsMoveToTheFreeSample) {
  ToneRenderer renderer(48000);
  auto out = RenderAll(renderer, 500);
  renderer.Add({1000, 100, 800});    // already rendered up to 500
  renderer.Add({2000, 700, 1200});   // overlaps the first
  renderer.Add({3000, 1500, 1400});  // ends before it starts
  // The first tone loses its missed part and keeps its end at 800; the second then starts there
  // instead of at 700, so the two do not overlap. The third is dropped, not queued with a negative
  // length.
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
    // Phase, ramps and queue must carry over from call to call. The total is not a multiple of 7,
    // 512 or 4096, so the last block is cut short to stay inside the buffer: 1 sample for blocks
    // of 7.
    for (std::size_t at = 0; at < out.size(); at += block) {
      renderer.Render(out.data() + at, std::min(block, out.size() - at));
    }
    EXPECT_EQ(out, expected) << "blocks of " << block;
  }
}

}  // namespace
}  // namespace duo
