#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sound/open_speaker.h"
#include "sound/silent_speaker.h"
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
  const char* driver;
  const char* file;
};

class NoAudioDevice : public testing::TestWithParam<Fallback> {};

TEST_P(NoAudioDevice, GivesTheSilentSpeakerWithTheTerminalBellAndPrintsNothing) {
  AudioDriver driver(GetParam().driver, GetParam().file);
  test::FakeClock clock;
  test::MemoryDisplay display;
  testing::internal::CaptureStderr();
  auto speaker = OpenSpeaker(clock, display, false);
  std::string printed = testing::internal::GetCapturedStderr();
  ASSERT_NE(dynamic_cast<SilentSpeaker*>(speaker.get()), nullptr);
  EXPECT_EQ(printed, "");
  speaker->Bell();
  EXPECT_EQ(display.bells, 1);
}

INSTANTIATE_TEST_SUITE_P(SdlCannotStartOrOpen, NoAudioDevice,
                         testing::Values(Fallback{"no-such-driver", ""},
                                         Fallback{"disk",
                                                  "/nonexistent-directory/duo-drop-audio.raw"}));

TEST(OpenSpeaker, QuietMeansNoToneAndNoBell) {
  test::FakeClock clock;
  test::MemoryDisplay display;
  auto speaker = OpenSpeaker(clock, display, true);
  ASSERT_NE(dynamic_cast<SilentSpeaker*>(speaker.get()), nullptr);
  speaker->Bell();
  EXPECT_EQ(display.bells, 0);
  speaker->WaitUntil(clock.now + 0.25);
  EXPECT_EQ(clock.waits.size(), 1u) << "the timing stays";
}

}  // namespace
}  // namespace duo
