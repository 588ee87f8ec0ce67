#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "sound/device_speaker.h"
#include "support/fakes.h"
#include "support/samples.h"

namespace duo {
namespace {

using test::SignChanges;

constexpr int kRate = 48000;
constexpr int kBlock = 512;

bool Readable(int fd) {
  pollfd entry{fd, POLLIN, 0};
  return poll(&entry, 1, 0) > 0;
}

// Stands in for an audio device and its thread: time passes only block by block, as the device
// asks for samples, and a wait ends when the speaker wakes it or at its deadline.
class DeviceClock : public Clock {
 public:
  double Now() override { return now; }
  void WaitUntil(double t, int wakeFd) override {
    while (now < t) {
      if (speaker != nullptr) {
        PlayBlock();
      } else {
        now = t;
      }
      if (wakeFd != -1 && Readable(wakeFd)) {
        return;
      }
    }
  }
  TimeOfDay TimeOfDayNow() override { return {}; }

  void PlayBlock() {
    std::vector<std::int16_t> block(kBlock);
    speaker->Fill(block.data(), block.size());
    played.insert(played.end(), block.begin(), block.end());
    now += static_cast<double>(kBlock) / kRate;
  }

  double now = 0;
  DeviceSpeaker* speaker = nullptr;
  std::vector<std::int16_t> played;
};

struct Device {
  Device() { clock.speaker = &speaker; }
  // Lets the device play on until `seconds` of its timeline.
  void PlayUntil(double seconds) {
    while (speaker.Now() < seconds) {
      clock.PlayBlock();
    }
  }
  const std::vector<std::int16_t>& Played() const { return clock.played; }

  DeviceClock clock;
  DeviceSpeaker speaker{clock, kRate, kBlock};
  test::MemoryDisplay display;
  test::ScriptedKeyboard keyboard;
  Console console{display, keyboard, speaker};
};

std::int64_t FirstSound(const std::vector<std::int16_t>& samples, std::int64_t from = 0) {
  auto it = std::find_if(samples.begin() + from, samples.end(), [](auto s) { return s != 0; });
  return it - samples.begin();
}

std::int64_t EndOfSound(const std::vector<std::int16_t>& samples) {
  auto it = std::find_if(samples.rbegin(), samples.rend(), [](auto s) { return s != 0; });
  return samples.rend() - it;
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

TEST(DeviceSpeaker, PlaysASeriesOfShortTonesBackToBackWithoutAGap) {
  // Tones of 0.1 tick (264 samples) are shorter than a block: several must be queued ahead.
  Device device;
  device.PlayUntil(0.05);
  std::int64_t now = std::ssize(device.Played());
  double ideal = 0;
  for (int i = 0; i < 60; ++i) {
    int frequency = 200 + 20 * i;
    device.console.PlayTone(frequency, 0.1f);
    ideal += 2.0 * frequency * 0.1 * kTickSeconds;
  }
  device.PlayUntil(1.0);

  const auto& played = device.Played();
  std::int64_t first = FirstSound(played);
  std::int64_t end = EndOfSound(played);
  EXPECT_EQ(first, now);
  EXPECT_NEAR(end - first, SampleAt(6 * kTickSeconds, kRate), 2);
  EXPECT_LE(LongestSilence(played, first, end), 2);
  EXPECT_NEAR(SignChanges(played, first, end), ideal, 2);
  EXPECT_FALSE(device.speaker.Stalled());
}

TEST(DeviceSpeaker, AToneAfterSilenceStartsAtTheNextSample) {
  Device device;
  device.console.PlayTone(1000, 1);
  device.speaker.WaitUntil(0.3);
  std::int64_t now = std::ssize(device.Played());
  ASSERT_EQ(SampleAt(device.speaker.Now(), kRate), now);
  device.console.PlayTone(1000, 1);
  device.PlayUntil(0.5);
  EXPECT_EQ(FirstSound(device.Played(), now), now);
}

TEST(DeviceSpeaker, StopSilencesTheSoundingAndTheWaitingToneAtOnce) {
  Device device;
  device.console.PlayTone(440, 9);
  device.console.PlayTone(660, 9);  // waits until the first is about to end
  std::int64_t stoppedAt = std::ssize(device.Played());
  ASSERT_LT(stoppedAt, SampleAt(18 * kTickSeconds, kRate));
  device.console.StopTone();
  device.PlayUntil(1.5);
  EXPECT_EQ(FirstSound(device.Played(), stoppedAt), std::ssize(device.Played()));
}

TEST(DeviceSpeaker, KeepsAtMostOneToneWaiting) {
  Device device;
  device.speaker.Start({500, 0.0, 1.0});
  device.speaker.Start({600, 1.0, 2.0});
  EXPECT_TRUE(device.Played().empty()) << "one tone may wait";
  device.speaker.Start({700, 2.0, 3.0});
  EXPECT_GE(std::ssize(device.Played()), SampleAt(1.0 - device.speaker.Lead(), kRate))
      << "a second waiting tone is queued only once the first is about to start";
  device.PlayUntil(3.5);
  const auto& played = device.Played();
  EXPECT_EQ(FirstSound(played), 0);
  EXPECT_EQ(EndOfSound(played), SampleAt(3.0, kRate));
  EXPECT_LE(LongestSilence(played, 0, SampleAt(3.0, kRate)), 2);
}

TEST(DeviceSpeaker, BellIsAToneOfItsOwnAndBeepsInARowAreHeardApart) {
  Device device;
  device.console.Beep();
  device.console.Beep();
  device.PlayUntil(1.0);
  const auto& played = device.Played();
  std::int64_t first = FirstSound(played);
  std::int64_t firstEnd = first + SampleAt(0.2, kRate);
  std::int64_t second = FirstSound(played, firstEnd);
  EXPECT_NEAR(SignChanges(played, first, firstEnd), 2 * 880 * 0.2, 1);
  EXPECT_GE(second - firstEnd, SampleAt(0.04, kRate)) << "a rest between the beeps";
  // The hold ends with the block that reaches it.
  EXPECT_GE(second - first, SampleAt(kBeepSeconds, kRate));
  EXPECT_LT(second - first, SampleAt(kBeepSeconds, kRate) + kBlock);
  EXPECT_EQ(EndOfSound(played), second + SampleAt(0.2, kRate));
}

TEST(DeviceSpeaker, KeysRefusedInABurstRingOnceAndHoldUpNothing) {
  Device device;
  device.keyboard.TypeLine(std::string(kMaxLineLength + 300, '7'));
  device.console.AskText("");
  double typed = device.speaker.Now();
  device.console.PlayTone(12500, 0.5f);
  EXPECT_LT(device.speaker.Now() - typed, 0.25) << "the click waits for one bell at most";
  device.PlayUntil(typed + 1.0);
  const auto& played = device.Played();
  std::int64_t bell = FirstSound(played);
  EXPECT_LT(EndOfSound(played) - bell, SampleAt(0.3, kRate)) << "one bell, then the click";
}

TEST(DeviceSpeaker, KeepsTheTimingOnTheClockWhenTheDeviceStalls) {
  // A device that never asks for samples: the clock alone moves.
  test::FakeClock clock;
  DeviceSpeaker speaker(clock, kRate, kBlock);
  speaker.Start({440, 0.0, 0.5});
  speaker.WaitUntil(0.5);
  ASSERT_TRUE(speaker.Stalled());
  double stalledAt = speaker.Now();
  EXPECT_NEAR(stalledAt, 0.5, 1e-9);
  test::MemoryDisplay display;
  test::ScriptedKeyboard keyboard;
  Console console(display, keyboard, speaker);
  console.PlayTone(440, 18.2f);
  console.PlayTone(440, 18.2f);
  console.Beep();
  EXPECT_NEAR(speaker.Now(), stalledAt + 2 + kBeepSeconds, 1e-6);
}

}  // namespace
}  // namespace duo
