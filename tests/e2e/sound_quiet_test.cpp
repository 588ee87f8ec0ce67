// The audio libraries print nothing, and the program's standard error stays its own on every
// thread while they work: no thread's message is lost while the device opens.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "silent_sound_server.h"
#include "sound_support.h"
#include "support/fake_audio_device.h"
#include "support/temp_dir.h"

namespace duo::test {
namespace {

using State = DeviceSpeaker::State;

// The process's standard error goes to a file of the test's own while it lives.
class CapturedStderr {
 public:
  CapturedStderr() {
    path_ = test::MakeTempFile("duo-drop-stderr");
    const int fd = open(path_.c_str(), O_WRONLY);
    saved_ = dup(STDERR_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  ~CapturedStderr() {
    Restore();
    unlink(path_.c_str());
  }
  CapturedStderr(const CapturedStderr&) = delete;
  CapturedStderr& operator=(const CapturedStderr&) = delete;

  // Gives standard error back and returns what was written to it.
  std::string Text() {
    Restore();
    std::ifstream in(path_);
    return {std::istreambuf_iterator<char>(in), {}};
  }

 private:
  void Restore() {
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
      saved_ = -1;
    }
  }
  std::string path_;
  int saved_ = -1;
};

struct QuietRig {
  SteadyClock clock;
  MemoryDisplay display;
  std::unique_ptr<Speaker> speaker =
      OpenSpeaker(clock, display, Settings{}, {DUO_DROP_SDL_MODULE_PATH});
  DeviceSpeaker& device = dynamic_cast<DeviceSpeaker&>(*speaker);
  void Click() { speaker->Start({12500, clock.Now(), clock.Now() + 0.03}); }
};

TEST(QuietAudioLibraries, AnotherThreadsMessageWhileTheDeviceOpensIsNotLost) {
  std::optional<e2e::SilentSoundServer> server{std::in_place};
  ASSERT_TRUE(server->Listening());
  setenv("PULSE_SERVER", ("unix:" + server->Path()).c_str(), 1);
  setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
  CapturedStderr captured;
  QuietRig rig;
  rig.Click();  // the open hangs on the server that never answers
  rig.clock.WaitUntil(rig.clock.Now() + 0.5);
  ASSERT_EQ(rig.device.CurrentState(), State::Opening);
  const std::string line = "a message of the program's own\n";
  ASSERT_EQ(write(STDERR_FILENO, line.data(), line.size()), std::ssize(line));
  EXPECT_EQ(captured.Text(), line);
  // With the server gone the open fails at once (before its deadline), so that no thread is
  // left inside SDL for the tests that follow in this process.
  server.reset();
  for (int i = 0; i < 40 && rig.device.CurrentState() == State::Opening; ++i) {
    rig.clock.WaitUntil(rig.clock.Now() + 0.01);
  }
}

TEST(QuietAudioLibraries, AlsaNamingAMissingCardPrintsNothing) {
  AlsaAudio alsa("pcm.!default { type hw card Missing }\n");
  CapturedStderr captured;
  {
    QuietRig rig;
    rig.Click();
    // ALSA reads its configuration once a process: after another test's, the open may succeed.
    for (int i = 0; i < 500 && rig.device.CurrentState() == State::Opening; ++i) {
      rig.clock.WaitUntil(rig.clock.Now() + 0.01);
    }
    EXPECT_NE(rig.device.CurrentState(), State::Opening);
  }
  EXPECT_EQ(captured.Text(), "");
}

}  // namespace
}  // namespace duo::test
