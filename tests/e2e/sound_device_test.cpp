// The real audio path: Console, the SDL speaker and the steady clock, with SDL's disk driver
// writing what the device plays to a raw file that is then measured.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound_support.h"

namespace duo::test {
namespace {

struct PlayedTone {
  int frequency;
  float ticks;
};

std::int64_t Samples(double seconds) {
  return SampleAt(seconds, kDiskRate);
}

TEST(SoundOnTheAudioDevice, PlaysASweepAClickAndALowToneAsTimed) {
  std::vector<PlayedTone> tones;
  for (int frequency = 200; frequency <= 1200; frequency += 2) {
    tones.push_back({frequency, 0.1f});
  }
  tones.push_back({12500, 0.5f});
  tones.push_back({50, 25.0f});
  std::vector<double> ends{0};  // tick totals at the tone boundaries, summed as the Console does
  for (const auto& tone : tones) {
    ends.push_back(ends.back() + static_cast<double>(tone.ticks));
  }

  DiskConsole rig;
  auto& [disk, clock, display, keyboard, speaker, device, console] = rig;
  ASSERT_NE(device, nullptr) << "the disk driver gives an audio device";
  ASSERT_TRUE(rig.DeviceOpens());
  ASSERT_EQ(device->Format().rate, kDiskRate);
  speaker->WaitUntil(speaker->Now() + 0.1);  // the device idles first
  double start = speaker->Now();
  for (const auto& tone : tones) {
    console.PlayTone(tone.frequency, tone.ticks);
  }
  speaker->WaitUntil(start + ends.back() * kTickSeconds + 0.05);
  console.Beep();
  speaker->WaitUntil(speaker->Now() + 2 * speaker->Lead());
  EXPECT_EQ(device->CurrentState(), DeviceSpeaker::State::Open);
  speaker.reset();

  auto samples = disk.Samples();
  auto bursts = Bursts(samples, 3);
  ASSERT_EQ(bursts.size(), 2u) << "the series without a gap, then the bell";
  const Burst series = bursts[0];
  EXPECT_GE(series.begin, Samples(0.1)) << "zeros while the device idles";
  // The ramps at a group's ends may round its first and last samples to zero.
  EXPECT_NEAR(series.end - series.begin, Samples(ends.back() * kTickSeconds), 3);

  std::vector<std::int64_t> boundary;
  for (double ticks : ends) {
    boundary.push_back(series.begin + Samples(ticks * kTickSeconds));
  }
  double ideal = 0;
  for (std::size_t i = 0; i + 1 < tones.size(); ++i) {
    ideal += 2.0 * tones[i].frequency * (ends[i + 1] - ends[i]) * kTickSeconds;
    ASSERT_NEAR(SignChanges(samples, series.begin, boundary[i + 1]), ideal, 2)
        << "half cycles up to the end of tone " << i << " (" << tones[i].frequency << " Hz)";
  }
  const std::size_t click = tones.size() - 2;
  const std::size_t low = tones.size() - 1;
  EXPECT_NEAR(MeasuredFrequency(samples, boundary[click], boundary[click + 1], kDiskRate), 12500,
              125);
  EXPECT_NEAR(MeasuredFrequency(samples, boundary[low], boundary[low + 1], kDiskRate), 50, 0.5);

  const Burst bell = bursts[1];
  EXPECT_NEAR(bell.end - bell.begin, Samples(0.2), 3);
  EXPECT_NEAR(MeasuredFrequency(samples, bell.begin, bell.end, kDiskRate), 880, 8.8);
}

}  // namespace
}  // namespace duo::test
