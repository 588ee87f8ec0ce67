// A game played in-process with SDL's disk driver: every sound of the game must reach the file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flow/program.h"
#include "sound_support.h"

namespace duo::test {
namespace {

std::int64_t Samples(double seconds) {
  return SampleAt(seconds, kDiskRate);
}

bool Near(double value, double expected, double share) {
  return std::abs(value - expected) <= expected * share;
}

TEST(SoundOfTheGame, ReachesTheAudioDeviceClickByClickBeepByBeepAndTheSweep) {
  DiskConsole rig;
  auto& [disk, clock, display, keyboard, speaker, device, console] = rig;
  ASSERT_NE(device, nullptr) << "the disk driver gives an audio device";
  ASSERT_TRUE(rig.DeviceOpens());
  // No instructions; a claim of place 9 is refused once; every other card passes, so the ninth
  // card goes over the edge; no other game. The player takes a moment before each key, so that
  // the sounds of one card have ended before the next.
  keyboard.TypeLine("N");
  keyboard.TypeLine("9");
  for (int prompt = 0; prompt < 7; ++prompt) {
    keyboard.TypeLine("");
  }
  keyboard.TypeLine("N");
  keyboard.beforeKey = [&] { speaker->WaitUntil(speaker->Now() + 0.06); };
  EXPECT_EQ(RunProgram(console, clock), 0);
  ASSERT_TRUE(keyboard.Exhausted());
  EXPECT_NE(device->CurrentState(), DeviceSpeaker::State::Failed);
  speaker.reset();

  const double clickLength = static_cast<double>(Samples(0.5 * kTickSeconds));
  int clicks = 0;
  int beeps = 0;
  std::vector<Burst> sweeps;
  const auto samples = disk.Samples();
  for (const Burst& burst : Bursts(samples, 3)) {
    double frequency = MeasuredFrequency(samples, burst.begin, burst.end, kDiskRate);
    double length = static_cast<double>(burst.end - burst.begin);
    if (Near(frequency, 12500, 0.01)) {
      // The first two cards follow each other without a key between: one burst, two clicks.
      double count = std::round(length / clickLength);
      EXPECT_NEAR(length, count * clickLength, 3);
      clicks += static_cast<int>(count);
    } else if (Near(frequency, 880, 0.01)) {
      EXPECT_NEAR(length, Samples(0.2), 3);
      ++beeps;
    } else {
      sweeps.push_back(burst);
    }
  }
  EXPECT_EQ(clicks, 8) << "one per card placed";
  EXPECT_EQ(beeps, 5) << "for the one refused claim";
  ASSERT_EQ(sweeps.size(), 1u) << "the falling sweep of the over-the-edge loss, nothing else";

  const Burst sweep = sweeps[0];
  const std::int64_t tenTones = Samples(kTickSeconds);
  EXPECT_NEAR(sweep.end - sweep.begin, Samples(501 * 0.1 * kTickSeconds), 2);
  EXPECT_TRUE(
      Near(MeasuredFrequency(samples, sweep.begin, sweep.begin + tenTones, kDiskRate), 1191, 0.02));
  EXPECT_TRUE(
      Near(MeasuredFrequency(samples, sweep.end - tenTones, sweep.end, kDiskRate), 209, 0.05));
}

}  // namespace
}  // namespace duo::test
