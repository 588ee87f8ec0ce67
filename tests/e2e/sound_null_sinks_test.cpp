// Sinks that play nothing, as on a machine without sound hardware. ALSA's null device takes
// every block at once and never blocks: the device is paced by the clock alone, and neither
// ending the program nor the close after silence waits on its thread. Bounds here only catch a
// close that hangs or starves for seconds; the times themselves are the benchmark's.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>

#include "required_program.h"
#include "sound/module_audio_device.h"
#include "sound_support.h"
#include "support/fake_audio_device.h"
#include "support/pulse_server.h"

namespace duo::test {
namespace {

using Steady = std::chrono::steady_clock;
using State = DeviceSpeaker::State;

double SecondsSince(Steady::time_point start) {
  return std::chrono::duration<double>(Steady::now() - start).count();
}

struct NullRig {
  AlsaAudio null{kAlsaNullDevice};
  SteadyClock clock;
  MemoryDisplay display;
  std::unique_ptr<Speaker> speaker =
      OpenSpeaker(clock, display, Settings{}, {DUO_DROP_SDL_MODULE_PATH});
  DeviceSpeaker* device = dynamic_cast<DeviceSpeaker*>(speaker.get());

  // A tone of `seconds` from now; the device is open and playing once this returns true.
  bool Sound(double seconds) {
    const double now = clock.Now();
    speaker->Start({440, now, now + seconds});
    return device != nullptr && Reaches(*device, State::Open);
  }
};

// The SDL module's device, counting the asks for a block and the samples given.
class CountingDevice : public AudioDevice {
 public:
  bool Open(const AudioFormat& wanted, FillBlock fill, void* context,
            AudioFormat& obtained) override {
    fill_ = fill;
    context_ = context;
    return inner_.Open(wanted, Fill, this, obtained);
  }
  void Play() override { inner_.Play(); }
  void Close() override { inner_.Close(); }
  long Given() const { return given_.load(); }
  long Asks() const { return asks_.load(); }

 private:
  static double Fill(void* context, std::int16_t* out, std::size_t count) {
    auto& self = *static_cast<CountingDevice*>(context);
    const double wait = self.fill_(self.context_, out, count);
    ++self.asks_;
    if (wait <= 0) {
      self.given_ += static_cast<long>(count);
    }
    return wait;
  }

  ModuleAudioDevice inner_{{DUO_DROP_SDL_MODULE_PATH}};
  FillBlock fill_ = nullptr;
  void* context_ = nullptr;
  std::atomic<long> given_{0};
  std::atomic<long> asks_{0};
};

TEST(SoundOnAlsaNullDevice, IsGivenSamplesAtTheClocksPaceNotAsFastAsItTakesThem) {
  AlsaAudio null{kAlsaNullDevice};
  SteadyClock clock;
  MemoryDisplay display;
  auto counting = std::make_unique<CountingDevice>();
  CountingDevice& device = *counting;
  DeviceSpeaker speaker(clock, &display, std::move(counting));
  speaker.Start({440, clock.Now(), clock.Now() + 2});
  ASSERT_TRUE(Reaches(speaker, State::Open));
  const long before = device.Given();
  const long asksBefore = device.Asks();
  const double start = clock.Now();
  clock.WaitUntil(start + 0.5);
  const double played = static_cast<double>(device.Given() - before);
  const double due = (clock.Now() - start) * speaker.Format().rate;
  const double blocks = due / speaker.Format().blockFrames;
  // Two blocks ahead of the clock at either end, and a few more where a machine busy elsewhere
  // held the device's thread back and it catches up: a sink given samples as fast as it takes
  // them is given thousands of blocks in this time.
  EXPECT_LE(played, due + 8 * speaker.Format().blockFrames);
  EXPECT_GE(played, due / 2);
  // A block asked for early is waited for, not asked for again at once.
  EXPECT_LE(static_cast<double>(device.Asks() - asksBefore), 3 * blocks);
}

TEST(SoundOnAlsaNullDevice, EndingWhileATonePlaysClosesTheDeviceAtOnce) {
  NullRig rig;
  ASSERT_TRUE(rig.Sound(2.0)) << "ALSA's null device opens";
  rig.clock.WaitUntil(rig.clock.Now() + 0.3);
  EXPECT_EQ(rig.device->CurrentState(), State::Open);
  const auto ending = Steady::now();
  rig.speaker.reset();
  EXPECT_LT(SecondsSince(ending), 1.5);
}

TEST(SoundOnAlsaNullDevice, ClosesAfterASecondOfSilenceAndOpensAgainForTheNextSound) {
  NullRig rig;
  ASSERT_TRUE(rig.Sound(0.05));
  // The clock, not the sink, paces the device: the tone holds it open for its time.
  rig.clock.WaitUntil(rig.clock.Now() + 0.5);
  EXPECT_EQ(rig.device->CurrentState(), State::Open)
      << "half a second in, still within the silence";
  const auto silent = Steady::now();
  ASSERT_TRUE(Reaches(*rig.device, State::Closed, 5));
  EXPECT_LT(SecondsSince(silent), 2.0) << "closed a second after the sound";
  ASSERT_TRUE(rig.Sound(0.05)) << "the next sound opens it again";
  const auto ending = Steady::now();
  rig.speaker.reset();
  EXPECT_LT(SecondsSince(ending), 1.5);
}

// PulseAudio on its null sink, the sink of a machine without sound hardware, which takes a new
// stream's data first about two seconds on: the device's thread is held up by the server
// meanwhile, and the speaker's end does not wait for it.
// The threads of this process.
long Threads() {
  long count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    ++count;
  }
  return count;
}

TEST(SoundOnPulseNullSink, EndingRightAfterTheOpenDoesNotWaitForTheServerAndTheCloseEndsOnItsOwn) {
  e2e::RequireProgram("pulseaudio");
  PulseServer server;
  ASSERT_TRUE(server.Running()) << "pulseaudio starts in a runtime directory of its own";
  setenv("PULSE_SERVER", server.Address().c_str(), 1);
  setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
  SteadyClock clock;
  MemoryDisplay display;
  const long threads = Threads();
  auto speaker = OpenSpeaker(clock, display, Settings{}, {DUO_DROP_SDL_MODULE_PATH});
  auto& device = dynamic_cast<DeviceSpeaker&>(*speaker);
  speaker->Start({440, clock.Now(), clock.Now() + 2});
  ASSERT_TRUE(Reaches(device, State::Open));
  clock.WaitUntil(clock.Now() + 0.2);
  const auto ending = Steady::now();
  speaker.reset();
  EXPECT_LT(SecondsSince(ending), 0.5);
  // The close goes on without the speaker and ends when the server takes the stream's data.
  for (int i = 0; i < 500 && Threads() > threads; ++i) {
    clock.WaitUntil(clock.Now() + 0.01);
  }
  EXPECT_EQ(Threads(), threads) << "the device's threads all ended";
}

}  // namespace
}  // namespace duo::test
