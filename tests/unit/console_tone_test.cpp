/*
 * Checks when the console's tones and beeps sound and how long the program is held up for them.
 * Each test plays through a Rig, whose fake clock and recording speaker supply the times to
 * compare. In a series a tone starts where the one before it ends, and PlayTone waits for that
 * start but not for its own tone to finish. When the speaker is not heard, the waits are put off
 * and made in one go before the program does something the player could notice.
 */
#include <gtest/gtest.h>

#include <functional>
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
  // Waits out the one tick of the first tone, then adds two more, so the series ends three ticks
  // after the start.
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
    // Exact equality is meant: a start is taken from the previous end and not from the late clock,
    // or the 3 ms would show up as gaps.
    ASSERT_EQ(rig.speaker.tones[i].start, rig.speaker.tones[i - 1].end) << i;
  }
  // The series is timed from the running total of its ticks, so it does not drift.
  EXPECT_NEAR(rig.speaker.tones.back().end - kStart, 501 * static_cast<double>(0.1f) * kTickSeconds,
              1e-9);
}

TEST(ConsoleTones, ACallAfterSilenceStartsNow) {
  Rig rig;
  rig.console.PlayTone(440, 1);
  // Long enough for the one-tick tone to be over, so the next has to start from the clock and not
  // from the old end.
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
  // Without the stop this call would wait until the 25 ticks were up; stopping gives up the rest
  // of that time.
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
    // The first beep waits for the tone, and each later one for the beep before it. Unlike a tone,
    // a beep is also waited out itself, so the clock ends five beeps after the tone.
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
  // The test never calls Flush, so the text can be on the display here only if the console shows
  // the screen before it waits.
  rig.clock.duringWait = [&] { seen.push_back(test::TextAt(rig.display.shown, 15, 1, 9)); };
  rig.console.Beep();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "LAST CARD");
}

// A rig whose speaker is heard or not.
struct HearingRig : Rig {
  // Tones and bell are set apart because the bell may be heard while the tones are not, a case
  // tested below.
  HearingRig(bool tones, bool bell) {
    speaker.tonesHeard = tones;
    speaker.bellHeard = bell;
  }
};

// Plays 501 tones up and 501 down, 1002 in all, with 1200 sounding twice in a row at the turn.
void PlaySweeps(Console& console) {
  for (int frequency = 200; frequency <= 1200; frequency += 2) {
    console.PlayTone(frequency, 0.1f);
  }
  for (int frequency = 1200; frequency >= 200; frequency -= 2) {
    console.PlayTone(frequency, 0.1f);
  }
}

TEST(ConsoleSilentRuns, ASweepNobodyHearsIsOneWaitEndingWhereTheHeardOnesEnd) {
  HearingRig heard(true, true);
  HearingRig silent(false, false);
  for (HearingRig* rig : {&heard, &silent}) {
    rig->clock.overshoot = 0.0001;  // a heard wait wakes late, and the series absorbs it
    PlaySweeps(rig->console);
    rig->console.PrintText("Another game (Y/N)", EndLine::No);
    rig->console.Flush();
  }
  // One wait for each of the 1002 tones but the first, which starts at once.
  EXPECT_EQ(heard.clock.waits.size(), 1001u);
  ASSERT_EQ(silent.clock.waits.size(), 1u) << "woken once, when the screen changes";
  // The heard run's last wait is for the start of the final tone, so the silent run owes time up
  // to there and not to that tone's end.
  EXPECT_EQ(silent.clock.waits[0], heard.clock.waits.back()) << "to the same time";
  ASSERT_EQ(silent.speaker.tones.size(), heard.speaker.tones.size());
  EXPECT_EQ(silent.speaker.tones.back().end, heard.speaker.tones.back().end);
  EXPECT_EQ(silent.display.shows, heard.display.shows);
}

// Five beeps after a tone, and then the screen shown: the bell is heard apart whenever it sounds.
TEST(ConsoleSilentRuns, BeepsWaitApartOnlyWhereTheBellIsHeard) {
  struct Case {
    bool tones, bell;
    std::size_t waits;
  };
  const double toneEnd = kStart + 25 * kTickSeconds;
  // The six waits are one for the tone's end and one for each of the five beeps. A heard bell
  // needs them even when the tones are silent; with neither heard, the whole stretch becomes a
  // single wait.
  for (const Case& c : {Case{true, true, 6}, Case{false, true, 6}, Case{false, false, 1}}) {
    HearingRig rig(c.tones, c.bell);
    rig.console.PlayTone(50, 25);
    for (int i = 0; i < 5; ++i) {
      rig.console.Beep();
    }
    rig.console.PrintText("pair or pass", EndLine::No);
    rig.console.Flush();
    SCOPED_TRACE(testing::Message() << "tones " << c.tones << ", bell " << c.bell);
    EXPECT_EQ(rig.clock.waits.size(), c.waits);
    EXPECT_DOUBLE_EQ(rig.clock.now, toneEnd + 5 * kBeepSeconds);
    if (c.bell) {
      ASSERT_EQ(rig.speaker.bells.size(), 5u);
      for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(rig.speaker.bells[i], toneEnd + i * kBeepSeconds) << i;
      }
    }
  }
}

// Whatever the program does next that the player can see, hear or type into, it does at the
// time it would have with the tones heard.
TEST(ConsoleSilentRuns, WhatIsOwedIsWaitedBeforeTheProgramActs) {
  struct Act {
    const char* what;
    std::function<void(Rig&)> act;
  };
  const std::vector<Act> acts{
      {"a key read", [](Rig& r) { r.console.AskText("Another game (Y/N)"); }},
      {"typed keys dropped", [](Rig& r) { r.console.DropTypedKeys(); }},
      {"the tone stopped", [](Rig& r) { r.console.StopTone(); }},
      {"the deal's number shown", [](Rig& r) { r.console.ShowDealNumber(7); }},
      {"a tone heard", [](Rig& r) {
         // Hearing is switched on only now, so in the silent run the time of the three unheard
         // tones is still owed when this one is to start.
         static_cast<test::RecordingSpeaker&>(r.speaker).tonesHeard = true;
         r.console.PlayTone(440, 1);
       }}};
  for (const Act& act : acts) {
    SCOPED_TRACE(act.what);
    HearingRig heard(true, true);
    HearingRig silent(false, false);
    // Index 0 is the heard run and 1 the silent one.
    double atAct[2] = {0, 0};
    int i = 0;
    for (HearingRig* rig : {&heard, &silent}) {
      for (int tone = 0; tone < 3; ++tone) {
        // After three tones of two ticks the heard run stands four ticks in, at the start of the
        // third; the silent run still owes those four.
        rig->console.PlayTone(300 + tone, 2);
      }
      atAct[i] = rig->clock.now;
      rig->keyboard.TypeLine("Y");
      // Reading a key is timed at the key itself, while the other acts are timed below, once they
      // have returned.
      rig->keyboard.beforeKey = [&, rig, i] { atAct[i] = rig->clock.now; };
      act.act(*rig);
      // Compared through std::string because what is a char pointer, and comparing two pointers
      // would compare addresses and not the text.
      if (act.what != std::string("a key read")) {
        atAct[i] = rig->clock.now;
      }
      ++i;
    }
    EXPECT_DOUBLE_EQ(atAct[1], atAct[0]);
    EXPECT_LE(silent.clock.waits.size(), 1u);
  }
}

}  // namespace
}  // namespace duo
