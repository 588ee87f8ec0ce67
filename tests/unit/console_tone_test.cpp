#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fakes.h"

namespace duo {
namespace {

using test::Rig;

constexpr double kStart = 1000.0;  // the fake clock's time at start

TEST(ConsoleTones, BackToBackTonesFormOneUnbrokenSeries) {
  Rig rig;
  rig.console.PlayTone(440, 1);
  EXPECT_EQ(rig.clock.now, kStart) << "the first tone returns at once";
  rig.console.PlayTone(880, 2);
  ASSERT_EQ(rig.speaker.tones.size(), 2u);
  EXPECT_DOUBLE_EQ(rig.clock.now, kStart + kTickSeconds) << "waits for the first tone to end";
  EXPECT_EQ(rig.speaker.tones[1].start, rig.speaker.tones[0].end);
  EXPECT_DOUBLE_EQ(rig.speaker.tones[1].end, kStart + 3 * kTickSeconds);
  EXPECT_EQ(rig.speaker.tones[1].frequency, 880);
  EXPECT_LT(rig.clock.now, rig.speaker.tones[1].end) << "returns before its own tone is over";
}

TEST(ConsoleTones, ALateWakeDoesNotDelayTheSeries) {
  Rig rig;
  rig.clock.overshoot = 0.003;  // every wait wakes 3 ms late, more than half a short tone
  for (int i = 0; i < 501; ++i) {
    rig.console.PlayTone(200 + 2 * i, 0.1f);
  }
  ASSERT_EQ(rig.speaker.tones.size(), 501u);
  for (std::size_t i = 1; i < rig.speaker.tones.size(); ++i) {
    ASSERT_EQ(rig.speaker.tones[i].start, rig.speaker.tones[i - 1].end) << i;
  }
  // The series is timed from the running total of its ticks, so it does not drift.
  EXPECT_NEAR(rig.speaker.tones.back().end - kStart, 501 * static_cast<double>(0.1f) * kTickSeconds,
              1e-9);
}

TEST(ConsoleTones, ACallAfterSilenceStartsNow) {
  Rig rig;
  rig.console.PlayTone(440, 1);
  rig.clock.now += 5;
  rig.console.PlayTone(660, 1);
  EXPECT_EQ(rig.speaker.tones[1].start, kStart + 5);
  EXPECT_EQ(rig.clock.waits.size(), 0u) << "nothing to wait for";
}

TEST(ConsoleTones, StopEndsTheSoundingToneAndTheNextStartsNow) {
  Rig rig;
  rig.console.PlayTone(50, 25);
  rig.clock.now += 0.5;
  rig.console.StopTone();
  EXPECT_EQ(rig.speaker.stops.size(), 1u);
  rig.console.PlayTone(1200, 0.1f);
  EXPECT_EQ(rig.speaker.tones[1].start, kStart + 0.5);
  EXPECT_EQ(rig.clock.waits.size(), 0u);
}

TEST(ConsoleTones, BeepsWaitForTonesAndAreHeardApart) {
  Rig rig;
  rig.console.PlayTone(50, 25);
  for (int i = 0; i < 5; ++i) {
    rig.console.Beep();
  }
  ASSERT_EQ(rig.speaker.bells.size(), 5u);
  double toneEnd = kStart + 25 * kTickSeconds;
  for (int i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(rig.speaker.bells[i], toneEnd + i * kBeepSeconds) << i;
  }
  EXPECT_DOUBLE_EQ(rig.clock.now, toneEnd + 5 * kBeepSeconds) << "the last beep has sounded";
}

TEST(ConsoleTones, TheScreenIsShownBeforeTheProgramWaits) {
  Rig rig;
  rig.console.MoveCursor(15, 1);
  rig.console.PrintText("LAST CARD -- LOSER --", EndLine::Yes);
  rig.console.PlayTone(50, 25);
  // Looked at while the program waits for the tone: shown after the wait would be too late.
  std::vector<std::string> seen;
  rig.clock.duringWait = [&] { seen.push_back(test::TextAt(rig.display.shown, 15, 1, 9)); };
  rig.console.Beep();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "LAST CARD");
}

}  // namespace
}  // namespace duo
