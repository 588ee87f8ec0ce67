/*
 * Checks what OpenSpeaker hands back when sound cannot or must not be had. The parameterized test
 * sets SDL's environment, opens a speaker, waits for its device to reach Failed, then expects
 * nothing on stderr and Bell() to ring the display instead. The quiet test expects a
 * SilentSpeaker, which rings nothing but still waits on the clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "sound/device_speaker.h"
#include "sound/open_speaker.h"
#include "sound/silent_speaker.h"
#include "support/fake_audio_device.h"
#include "support/fakes.h"

namespace duo {
namespace {

// Points SDL at an audio driver for one test.
class AudioDriver {
 public:
  AudioDriver(const char* driver, const char* file) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    setenv("SDL_DISKAUDIOFILE", file, 1);
  }
  ~AudioDriver() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
};

struct Fallback {
  // Becomes the test's name suffix, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  const char* driver;
  const char* file;
  const char* module;
};

class NoAudioDevice : public testing::TestWithParam<Fallback> {};

TEST_P(NoAudioDevice, GivesTheTerminalBellAndPrintsNothing) {
  // Declared first, so destroyed last: the variables stay set until the speaker is gone.
  AudioDriver driver(GetParam().driver, GetParam().file);
  test::FakeClock clock;
  test::MemoryDisplay display;
  testing::internal::CaptureStderr();
  auto speaker = OpenSpeaker(clock, display, Settings{}, {GetParam().module});
  auto* device = dynamic_cast<DeviceSpeaker*>(speaker.get());
  ASSERT_NE(device, nullptr);
  speaker->Start({12500, clock.now, clock.now + 0.03});
  test::Reaches(*device, DeviceSpeaker::State::Failed);
  // Ends the capture before the assertion below, which may leave the test early.
  std::string printed = testing::internal::GetCapturedStderr();
  ASSERT_EQ(device->CurrentState(), DeviceSpeaker::State::Failed);
  EXPECT_EQ(printed, "");
  speaker->Bell();
  // Exactly one: the tone started above must not have rung the bell too.
  EXPECT_EQ(display.bells, 1);
}

// The last case names a valid driver, so only the module's path can make it fail.
INSTANTIATE_TEST_SUITE_P(
    SdlCannotStartOrOpen, NoAudioDevice,
    testing::Values(Fallback{"UnknownDriver", "no-such-driver", "", DUO_DROP_SDL_MODULE_PATH},
                    Fallback{"DiskFileCannotBeMade", "disk",
                             "/nonexistent-directory/duo-drop-audio.raw", DUO_DROP_SDL_MODULE_PATH},
                    Fallback{"NoModule", "dummy", "", "/nonexistent-directory/duo-drop-sdl.so"}),
    [](const testing::TestParamInfo<Fallback>& info) { return std::string(info.param.name); });

TEST(OpenSpeaker, QuietMeansNoToneAndNoBell) {
  test::FakeClock clock;
  test::MemoryDisplay display;
  auto speaker = OpenSpeaker(clock, display, Settings{.quiet = true});
  ASSERT_NE(dynamic_cast<SilentSpeaker*>(speaker.get()), nullptr);
  speaker->Bell();
  EXPECT_EQ(display.bells, 0);
  speaker->WaitUntil(clock.now + 0.25);
  EXPECT_EQ(clock.waits.size(), 1u) << "the timing stays";
}

}  // namespace
}  // namespace duo
