// The tone timeline on devices that keep time badly: the steady clock stays the authority.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "play/outcome.h"
#include "sound/bell.h"
#include "sound/tone_feed.h"
#include "support/fakes.h"
#include "support/samples.h"

namespace duo {
namespace {

using test::FirstSound;
using test::SignChanges;

constexpr int kRate = 48000;
constexpr int kBlock = 512;
constexpr double kBlockSeconds = static_cast<double>(kBlock) / kRate;

// How an audio device asks for its blocks, in seconds between two asks, and how long after a
// block is due it asks for it.
struct Pace {
  const char* name;
  double period;
  double lag = 0;
};
constexpr Pace kFast{"fast", 0.010};    // SDL's dummy and disk drivers: 10 ms per 10.67 ms block
constexpr Pace kSlow{"slow", 0.021};    // a device that falls behind, 21 ms per block
constexpr Pace kUnpaced{"unpaced", 0};  // ALSA's null device: as fast as it is given samples
// A device slightly behind: each block asked for 30 ms after it is due, which leaves it 19 ms
// behind the clock once it has it, within the slack of two blocks: it must lose nothing.
constexpr Pace kLate{"late", 0, 0.030};

// The steady clock, and a device that asks for a block whenever its pace and the feed allow.
// Time passes only in the game's waits, as on a machine where both run at once.
class DeviceClock : public Clock {
 public:
  explicit DeviceClock(const Pace& pace) : period_(pace.period), lag_(pace.lag) {}
  double Now() override { return now; }
  void WaitUntil(double t) override {
    for (;;) {
      double at = std::max({nextAsk_, feed->DueTime(kBlock) + lag_, playsFrom});
      if (at > t) {
        break;
      }
      now = std::max(now, at);
      Ask();
    }
    now = std::max(now, t);
  }
  TimeOfDay TimeOfDayNow() override { return {}; }

  void Ask() {
    std::vector<std::int16_t> block(kBlock);
    feed->Fill(block.data(), block.size(), 1.0);
    played.insert(played.end(), block.begin(), block.end());
    const std::int64_t timeline = SampleAt(now, kRate);
    ahead = std::max(ahead, feed->Position() - timeline);
    behind = std::max(behind, timeline - feed->Position());
    nextAsk_ = now + period_;
  }

  double now = 1000.0;
  double playsFrom = 0;  // the device asks for nothing before it has opened
  ToneFeed* feed = nullptr;
  std::vector<std::int16_t> played;
  std::int64_t ahead = 0;   // the most samples given before their time
  std::int64_t behind = 0;  // the most samples the device lagged after a block

 private:
  double period_;
  double lag_;
  double nextAsk_ = 0;
};

// The speaker's game side, as DeviceSpeaker has it: the clock times, the feed sounds; until the
// device plays, no lead, and a spare block for the group started then.
class FeedSpeaker : public Speaker {
 public:
  FeedSpeaker(DeviceClock& clock, ToneFeed& feed) : clock_(clock), feed_(feed) {}
  double Now() override { return clock_.Now(); }
  void WaitUntil(double t) override { clock_.WaitUntil(t); }
  double Lead() const override { return Playing() ? feed_.Lead() : 0; }
  void Start(const Tone& tone) override { feed_.Start(tone, Playing() ? 0 : 1); }
  void Stop() override { feed_.Stop(); }
  void Bell() override { feed_.Bell(kBellSeconds); }

 private:
  bool Playing() const { return clock_.now >= clock_.playsFrom; }

  DeviceClock& clock_;
  ToneFeed& feed_;
};

struct Device {
  explicit Device(const Pace& pace) : clock(pace) { clock.feed = &feed; }
  DeviceClock clock;
  ToneFeed feed{clock, kRate, kBlock};
  FeedSpeaker speaker{clock, feed};
  test::MemoryDisplay display;
  test::ScriptedKeyboard keyboard;
  Console console{display, keyboard, speaker};
};

std::int64_t EndOfSound(const std::vector<std::int16_t>& samples, std::int64_t from,
                        std::int64_t gap) {
  std::int64_t silent = 0;
  for (std::int64_t i = from; i < std::ssize(samples); ++i) {
    silent = samples[i] == 0 ? silent + 1 : 0;
    if (silent >= gap) {
      return i - silent + 1;
    }
  }
  return std::ssize(samples) - silent;
}

std::int64_t LongestSilence(const std::vector<std::int16_t>& samples, std::int64_t begin,
                            std::int64_t end) {
  std::int64_t longest = 0;
  std::int64_t run = 0;
  for (std::int64_t i = begin; i < end; ++i) {
    run = samples[i] == 0 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

class BadlyPacedDevice : public testing::TestWithParam<Pace> {};

TEST_P(BadlyPacedDevice, TonesAndBeepsHoldForTheirNominalTimeOnTheSteadyClock) {
  Device device(GetParam());
  device.speaker.WaitUntil(device.clock.now + 0.1);
  const std::int64_t idle = std::ssize(device.clock.played);
  const double start = device.clock.now;
  const int tones = 100;
  for (int i = 0; i < tones; ++i) {
    device.console.PlayTone(kSweepLow + i * kSweepStep, kSweepTicks);
  }
  std::vector<double> bells;
  for (int beep = 0; beep < 5; ++beep) {
    device.console.Beep();
    bells.push_back(device.clock.now - kBeepSeconds);
  }
  const double nominal = tones * static_cast<double>(kSweepTicks) * kTickSeconds;
  EXPECT_NEAR(bells.front() - start, nominal, 1e-3) << "the series ends on time";
  EXPECT_NEAR(device.clock.now - bells.front(), 5 * kBeepSeconds, 1e-3) << "each beep 250 ms";
  device.speaker.WaitUntil(device.clock.now + 0.2);

  // Never more than two blocks ahead of the clock; never more than two (or 20 ms) behind once a
  // block is given: a slow device loses its backlog instead of stretching the sound.
  EXPECT_LE(device.clock.ahead, 2 * kBlock);
  EXPECT_LE(device.clock.behind, std::max<std::int64_t>(2 * kBlock, SampleAt(0.02, kRate)));
  if (GetParam().period > kBlockSeconds) {
    return;
  }
  const auto& played = device.clock.played;
  const std::int64_t first = FirstSound(played, idle);
  const std::int64_t end = first + SampleAt(nominal, kRate);
  EXPECT_LE(LongestSilence(played, first, end), 2) << "the series whole, no gap";
  double ideal = 0;
  for (int i = 0; i < tones; ++i) {
    ideal += 2.0 * (kSweepLow + i * kSweepStep) * static_cast<double>(kSweepTicks) * kTickSeconds;
  }
  EXPECT_NEAR(SignChanges(played, first, end), ideal, 3);
  // Each bell lasts its 0.2 s exactly and starts 250 ms after the one before: the first right
  // after the series.
  std::int64_t bell = end;
  for (int beep = 0; beep < 5; ++beep) {
    const std::int64_t bellEnd = EndOfSound(played, bell, 3);
    EXPECT_NEAR(bellEnd - bell, SampleAt(0.2, kRate), 2) << "beep " << beep;
    const std::int64_t next = FirstSound(played, bellEnd);
    if (beep < 4) {
      EXPECT_NEAR(next - bell, SampleAt(kBeepSeconds, kRate), 2) << "beep " << beep;
    }
    bell = next;
  }
}

INSTANTIATE_TEST_SUITE_P(Paces, BadlyPacedDevice, testing::Values(kFast, kSlow, kUnpaced, kLate),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToneFeed, AGroupAfterSilenceSoundsWholeTwoBlocksAfterItsTime) {
  Device device(kFast);
  device.speaker.WaitUntil(device.clock.now + 0.3);
  const double asked = device.clock.now;
  const std::int64_t before = std::ssize(device.clock.played);
  const std::int64_t timeline = SampleAt(asked, kRate);
  const std::int64_t given = device.feed.Position();
  device.console.PlayTone(12500, 0.5f);
  device.speaker.WaitUntil(asked + 0.2);
  const auto& played = device.clock.played;
  const std::int64_t first = FirstSound(played, before);
  // The played samples from `before` on are those of the timeline from `given` on.
  const std::int64_t late = (first - before) - (timeline - given);
  EXPECT_NEAR(late, 2 * kBlock, 1) << "two blocks: the most the device may be given ahead";
  EXPECT_NEAR(EndOfSound(played, first, 3) - first, SampleAt(0.5 * kTickSeconds, kRate), 1);
}

// A tone asked for as long after a bell's end as the device is ahead is no continuation of the
// bell: it keeps its own two blocks and sounds after a silence as long.
TEST(ToneFeed, AToneAfterABellSoundsTwoBlocksAfterItsTime) {
  Device device(kFast);
  device.speaker.WaitUntil(device.clock.now + 0.3);
  const std::int64_t before = std::ssize(device.clock.played);
  const double rang = device.clock.now;
  device.speaker.Bell();
  const double start = rang + 0.2 + 2 * kBlockSeconds;
  device.speaker.WaitUntil(start);
  device.speaker.Start({12500, start, start + 0.05});
  device.speaker.WaitUntil(start + 0.3);
  const auto& played = device.clock.played;
  const std::int64_t bell = FirstSound(played, before);
  const std::int64_t bellEnd = EndOfSound(played, bell, 3);
  EXPECT_NEAR(FirstSound(played, bellEnd) - bellEnd, 2 * kBlock, 2);
}

// The first sound of a run while the device opens, which takes a block's time: the series sounds
// whole, with no gap where the tones asked for before the device played meet those after.
TEST(ToneFeed, ADeviceThatTakesABlockToOpenStartsTheFirstSoundWholeAndOnTime) {
  Device device(kFast);
  device.clock.now += 0.5;  // the speaker was made at the start of the run
  const double asked = device.clock.now;
  device.clock.playsFrom = asked + kBlockSeconds;
  const int tones = 20;
  for (int i = 0; i < tones; ++i) {
    device.console.PlayTone(kSweepLow + i * kSweepStep, kSweepTicks);
  }
  device.speaker.WaitUntil(device.clock.now + 0.2);
  const auto& played = device.clock.played;
  // The device's first block is the timeline's from the open on, a block after the time asked.
  const std::int64_t first = FirstSound(played);
  EXPECT_NEAR(first + kBlock, 3 * kBlock, 1) << "two blocks and the spare one after its time";
  const double nominal = tones * static_cast<double>(kSweepTicks) * kTickSeconds;
  EXPECT_LE(LongestSilence(played, first, first + SampleAt(nominal, kRate)), 2) << "no gap";
}

TEST(ToneFeed, StopFadesOutAtOnce) {
  Device device(kFast);
  device.console.PlayTone(440, 9);
  device.console.PlayTone(660, 9);  // waits until the first is about to end
  const std::int64_t stoppedAt = device.feed.Position();
  device.console.StopTone();
  device.speaker.WaitUntil(device.clock.now + 1.5);
  const auto& played = device.clock.played;
  const std::int64_t given = stoppedAt - (device.feed.Position() - std::ssize(played));
  EXPECT_EQ(FirstSound(played, given + 48), std::ssize(played)) << "silent after a 1 ms fade";
}

TEST(ToneFeed, KeysRefusedInABurstRingOnceAndHoldUpNothing) {
  Device device(kFast);
  device.keyboard.TypeLine(std::string(kMaxLineLength + 300, '7'));
  device.console.AskText("");
  const double typed = device.clock.now;
  const std::int64_t before = std::ssize(device.clock.played);
  device.console.PlayTone(12500, 0.5f);
  device.speaker.WaitUntil(typed + 1.0);
  const auto& played = device.clock.played;
  const std::int64_t bell = FirstSound(played, before);
  EXPECT_LT(EndOfSound(played, bell, 100) - bell, SampleAt(0.3, kRate)) << "one bell, a click";
}

}  // namespace
}  // namespace duo
