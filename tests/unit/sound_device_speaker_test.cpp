// The device's life: opened off the game's thread at the first sound, closed after a second of
// silence, opened again for the next sound, given up at the open's deadline.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "console/console.h"
#include "sound/device_speaker.h"
#include "sound/silent_speaker.h"
#include "sound/tone_renderer.h"
#include "support/fake_audio_device.h"
#include "support/fakes.h"
#include "support/samples.h"
#include "table/card_face.h"

namespace duo {
namespace {

using test::DeviceLog;
using test::FirstSound;
using test::Reaches;
using test::SignChanges;
using State = DeviceSpeaker::State;

constexpr int kRate = 48000;
constexpr double kClick = kClickTicks * kTickSeconds;

struct Rig {
  std::shared_ptr<DeviceLog> log = std::make_shared<DeviceLog>();
  test::FakeClock clock;
  test::MemoryDisplay display;
  std::unique_ptr<DeviceSpeaker> speaker = std::make_unique<DeviceSpeaker>(
      clock, &display, std::make_unique<test::FakeAudioDevice>(log));
  void Click() { speaker->Start({kClickFrequency, clock.now, clock.now + kClick}); }
};

TEST(DeviceSpeaker, ClosesAfterASecondOfSilenceAndReopensWithTheNextSoundWhole) {
  Rig rig;
  auto& log = *rig.log;
  EXPECT_EQ(rig.speaker->CurrentState(), State::Closed) << "nothing opened before a sound";
  rig.Click();
  ASSERT_TRUE(log.WaitFor([&] { return log.playing; }));
  auto first = log.Play(rig.clock, 0.3);
  EXPECT_LE(FirstSound(first), 512);
  log.Play(rig.clock, 1.0);
  ASSERT_TRUE(log.WaitFor([&] { return log.closes == 1; })) << "closed after the silence";
  EXPECT_EQ(rig.speaker->CurrentState(), State::Closed);

  rig.clock.now += 30;  // a player thinking at a prompt: nothing wakes
  rig.Click();
  ASSERT_TRUE(log.WaitFor([&] { return log.opens == 2 && log.playing; }));
  rig.clock.now += 0.015;  // the open took a while
  auto again = log.Play(rig.clock, 0.2);

  ToneRenderer alone(kRate);
  const std::int64_t length = SampleAt(kClick, kRate);
  alone.Add({kClickFrequency, 0, length});
  std::vector<std::int16_t> ideal(static_cast<std::size_t>(length));
  alone.Render(ideal.data(), ideal.size());
  const std::int64_t at = FirstSound(again) - FirstSound(ideal);
  ASSERT_GE(at, 0);
  ASSERT_LE(at + length, std::ssize(again));
  EXPECT_TRUE(std::equal(ideal.begin(), ideal.end(), again.begin() + at))
      << "the click from its first sample, ramp and all";
}

// The game stops the tone (a new game): the device falls silent within its block, though the
// tone had seconds to go.
TEST(DeviceSpeaker, AStopSilencesTheDeviceAtOnce) {
  Rig rig;
  auto& log = *rig.log;
  rig.speaker->Start({440, rig.clock.now, rig.clock.now + 3});
  ASSERT_TRUE(log.WaitFor([&] { return log.playing; }));
  const auto sounding = log.Play(rig.clock, 0.2);
  ASSERT_LT(FirstSound(sounding), std::ssize(sounding));
  rig.speaker->Stop();
  const auto after = log.Play(rig.clock, 0.3);
  EXPECT_EQ(FirstSound(after, 512), std::ssize(after)) << "still sounding after the stop";
}

// A device that gives another rate than the one asked for (44100 Hz is common hardware): the
// click and a tone queued before the open keep their shape, pitch and length.
TEST(DeviceSpeaker, AtTheRateTheDeviceGivesSoundsKeepTheirPitchAndLength) {
  for (const AudioFormat format :
       {AudioFormat{48000, 512}, AudioFormat{44100, 441}, AudioFormat{22050, 256}}) {
    SCOPED_TRACE(format.rate);
    Rig rig;
    auto& log = *rig.log;
    log.gives = format;
    const double start = rig.clock.now;
    rig.Click();
    rig.speaker->Start({440, start + 0.1, start + 0.35});
    ASSERT_TRUE(log.WaitFor([&] { return log.playing; }));
    const auto played = log.Play(rig.clock, 0.6, format.rate, format.blockFrames);

    const std::int64_t clickLength = SampleAt(kClick, format.rate);
    ToneRenderer alone(format.rate);
    alone.Add({kClickFrequency, 0, clickLength});
    std::vector<std::int16_t> ideal(static_cast<std::size_t>(clickLength));
    alone.Render(ideal.data(), ideal.size());
    const std::int64_t click = FirstSound(played) - FirstSound(ideal);
    ASSERT_GE(click, 0);
    ASSERT_LE(click + clickLength, std::ssize(played));
    EXPECT_TRUE(std::equal(ideal.begin(), ideal.end(), played.begin() + click)) << "the click";

    const std::int64_t tone = FirstSound(played, click + clickLength);
    std::int64_t end = std::ssize(played);
    while (end > tone && played[static_cast<std::size_t>(end - 1)] == 0) {
      --end;
    }
    EXPECT_NEAR(end - tone, SampleAt(0.25, format.rate), 2) << "its length";
    EXPECT_NEAR(SignChanges(played, tone, end), 2 * 440 * 0.25, 2) << "its pitch";
  }
}

// The device says it has fallen idle while the keeper is busy (held in the device's start), and
// a sound comes before the keeper gets to it: the device stays open for the sound.
TEST(DeviceSpeaker, ASoundJustAsTheDeviceFallsIdleKeepsItOpen) {
  Rig rig;
  auto& log = *rig.log;
  log.holdsPlay = true;
  rig.Click();
  ASSERT_TRUE(log.WaitFor([&] { return log.playing; }));
  log.Play(rig.clock, 1.2);  // the click, then a second of silence
  rig.Click();
  log.Release();
  EXPECT_FALSE(log.WaitFor([&] { return log.closes > 0; }, std::chrono::milliseconds(300)))
      << "closed under the sound";
  const auto played = log.Play(rig.clock, 0.2);
  EXPECT_LT(FirstSound(played), std::ssize(played));
  EXPECT_EQ(log.opens, 1);
}

// The click comes while the device is closing; the open it brings takes its time, within its
// deadline, and the click is heard once the device plays again.
TEST(DeviceSpeaker, ASoundWhileClosingOpensTheDeviceAgain) {
  Rig rig;
  auto& log = *rig.log;
  log.holdsClose = true;
  rig.Click();
  ASSERT_TRUE(log.WaitFor([&] { return log.playing; }));
  log.Play(rig.clock, 1.2);
  ASSERT_TRUE(log.WaitFor([&] { return log.closes == 1; }));
  rig.Click();
  {
    std::lock_guard lock(log.mutex);
    log.hangs = true;
    log.holdsClose = false;
    log.changed.notify_all();
  }
  ASSERT_TRUE(log.WaitFor([&] { return log.opens == 2; }));
  EXPECT_EQ(rig.speaker->CurrentState(), State::Opening) << "the open is within its deadline";
  log.Release();
  ASSERT_TRUE(log.WaitFor([&] { return log.playing; }));
  const auto played = log.Play(rig.clock, 0.1);
  EXPECT_LT(FirstSound(played), std::ssize(played)) << "the click is heard";
}

TEST(DeviceSpeaker, AnOpenPastItsDeadlineGivesTheTerminalBellAndNeverHoldsTheGame) {
  std::shared_ptr<DeviceLog> log;
  {
    Rig rig;
    log = rig.log;
    log->hangs = true;  // read by the open, which the first sound starts
    rig.Click();
    ASSERT_TRUE(log->WaitFor([&] { return log->opens == 1; }));
    rig.speaker->Bell();
    EXPECT_EQ(rig.display.bells, 0) << "still opening: the bell waits in the queue";
    rig.clock.now += 1.1;
    rig.speaker->Bell();
    EXPECT_EQ(rig.display.bells, 1);
    EXPECT_EQ(rig.speaker->CurrentState(), State::Failed);
    rig.Click();
    EXPECT_EQ(log->opens, 1) << "no second try";
  }  // the speaker goes while the open still hangs
  log->Release();
  EXPECT_TRUE(log->WaitFor([&] { return log->closes == 1; })) << "the late device let go";
}

TEST(DeviceSpeaker, NoDeviceGivesTheTerminalBell) {
  Rig rig;
  EXPECT_TRUE(rig.speaker->TonesHeard()) << "until the device is known to be missing";
  rig.log->opensFine = false;
  rig.Click();
  ASSERT_TRUE(Reaches(*rig.speaker, State::Failed));
  rig.speaker->Bell();
  EXPECT_EQ(rig.display.bells, 1);
  // Silent tones are waited for a run at a time; the terminal's bell still rings apart.
  EXPECT_FALSE(rig.speaker->TonesHeard());
  EXPECT_TRUE(rig.speaker->BellHeard());
}

// Two cards dealt one after the other, each with its click: when the second is shown.
double SecondCardAt(Clock& clock, Speaker& speaker) {
  test::MemoryDisplay display;
  test::ScriptedKeyboard keyboard;
  Console console(display, keyboard, speaker);
  console.PlayTone(kClickFrequency, kClickTicks);
  console.Flush();
  console.PlayTone(kClickFrequency, kClickTicks);
  console.PrintText("second card", EndLine::No);
  console.Flush();
  return clock.Now();
}

TEST(DeviceSpeaker, TakesTheDevicesLeadOffTheTimelineOnlyWhileTheDevicePlays) {
  test::FakeClock quietClock;
  SilentSpeaker quiet(quietClock, nullptr);
  const double quietDelay = SecondCardAt(quietClock, quiet) - 1000.0;
  ASSERT_NEAR(quietDelay, kClick, 1e-9);

  struct Case {
    const char* name;
    bool opensFine;
    bool hangs;
    State atSecondCard;
    double lead;
  };
  const double deviceLead = 3 * 256.0 / kRate;  // the blocks the speaker asks for: three ahead
  const Case cases[] = {
      {"the open under way", true, true, State::Opening, 0},
      {"the device failed to open", false, false, State::Failed, 0},
      {"the device playing", true, false, State::Open, deviceLead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.log->opensFine = c.opensFine;
    rig.log->hangs = c.hangs;
    rig.Click();  // opens the device, or tries to
    ASSERT_TRUE(Reaches(*rig.speaker, c.atSecondCard));
    const double start = rig.clock.now;
    EXPECT_NEAR(SecondCardAt(rig.clock, *rig.speaker) - start, quietDelay - c.lead, 1e-9);
    rig.speaker.reset();
    rig.log->Release();
  }
}

}  // namespace
}  // namespace duo
