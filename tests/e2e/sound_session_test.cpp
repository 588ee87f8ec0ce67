// Every native front's speaker, made through the session from the options, on SDL's disk driver:
// --quiet reaches the device only through the session's settings, and the settings' bell and
// hold shape the five beeps of a refused claim.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plain/plain_front.h"
#include "session/exit_status.h"
#include "session/session.h"
#include "sound/bell.h"
#include "sound_support.h"

namespace duo::test {
namespace {

struct FrontCase {
  const char* name;
  // The front's speaker maker on the session's clock and display.
  std::function<SpeakerMaker(Clock& clock, Display& display)> maker;
};

SpeakerMaker DeviceSpeakers(Clock& clock, Display& display) {
  return DeviceSpeakerMaker(clock, display, std::vector<std::string>{DUO_DROP_SDL_MODULE_PATH});
}

// What a run of the session with a refused claim gave the device, and when the keys were taken.
struct SessionSound {
  std::vector<Burst> bells;  // the 880 Hz bursts
  int otherSound = 0;        // samples of any other sound
  int displayBells = 0;      // the terminal's bell
  double claimHeld = 0;      // from the claim's ENTER to the next key
};

SessionSound PlayRefusedClaim(const FrontCase& front, bool quiet) {
  DiskAudio disk;
  SteadyClock clock;
  MemoryDisplay display;
  ScriptedKeyboard keyboard;
  // No instructions, a claim of place 9 refused (five beeps), then the input ends.
  keyboard.TypeLine("N");
  keyboard.TypeLine("9");
  keyboard.TypeLine("");
  std::vector<double> keyTimes;
  keyboard.beforeKey = [&] {
    clock.WaitUntil(clock.Now() + 0.06);  // the sounds of one key end before the next
    keyTimes.push_back(clock.Now());
  };
  Options options;
  options.quiet = quiet;
  DealLog log;
  const SessionPorts ports{display, keyboard, clock, front.maker(clock, display)};
  EXPECT_EQ(RunSession(ports, options, log, nullptr), kInputEndedStatus) << front.name;

  SessionSound sound;
  sound.displayBells = display.bells;
  // The keys "N", ENTER, "9", ENTER: the claim's ENTER is the fourth.
  if (keyTimes.size() > 4) {
    sound.claimHeld = keyTimes[4] - keyTimes[3];
  }
  const auto samples = disk.Samples();
  for (const Burst& burst : Bursts(samples, 3)) {
    const double frequency = MeasuredFrequency(samples, burst.begin, burst.end, kDiskRate);
    if (std::abs(frequency - kBellFrequency) < 0.01 * kBellFrequency) {
      sound.bells.push_back(burst);
    } else {
      sound.otherSound += static_cast<int>(burst.end - burst.begin);
    }
  }
  return sound;
}

// The plain front's speaker: the device's, told to the narrator; its lines go nowhere here.
class PlainSpeakers {
 public:
  PlainSpeakers() : in_(open("/dev/null", O_RDONLY)), out_(open("/dev/null", O_WRONLY)) {}
  ~PlainSpeakers() {
    close(in_);
    close(out_);
  }
  PlainSpeakers(const PlainSpeakers&) = delete;
  PlainSpeakers& operator=(const PlainSpeakers&) = delete;
  SpeakerMaker Maker(Clock& clock, Display& display) {
    front_ = std::make_unique<PlainFront>(in_, out_);
    return front_->Narrated(DeviceSpeakers(clock, display));
  }

 private:
  int in_;
  int out_;
  std::unique_ptr<PlainFront> front_;
};

TEST(SessionSettings, EveryFrontsSpeakerSoundsFiveBeepsOrWithQuietNothingAndKeepsTheHolds) {
  PlainSpeakers plain;
  const std::vector<FrontCase> fronts{
      {"terminal and window", DeviceSpeakers},
      {"plain", [&](Clock& clock, Display& display) { return plain.Maker(clock, display); }},
  };
  const double holds = 5 * kBeepSeconds;
  for (const FrontCase& front : fronts) {
    const SessionSound loud = PlayRefusedClaim(front, false);
    ASSERT_EQ(loud.bells.size(), 5u) << front.name;
    for (std::size_t beep = 0; beep < loud.bells.size(); ++beep) {
      const Burst& bell = loud.bells[beep];
      EXPECT_NEAR(bell.end - bell.begin, SampleAt(kBellSeconds, kDiskRate), 3)
          << front.name << ", beep " << beep;
      if (beep > 0) {
        // The steady clock's waits end a little late, never early.
        const std::int64_t hold = bell.begin - loud.bells[beep - 1].begin;
        EXPECT_GE(hold, SampleAt(kBeepSeconds, kDiskRate) - 3) << front.name << ", beep " << beep;
        EXPECT_LT(hold, SampleAt(1.5 * kBeepSeconds, kDiskRate)) << front.name << ", beep " << beep;
      }
    }
    EXPECT_GT(loud.otherSound, 0) << front.name << ": the cards' clicks";
    EXPECT_EQ(loud.displayBells, 0) << front.name << ": the device's bell, not the terminal's";
    EXPECT_GE(loud.claimHeld, holds) << front.name;

    const SessionSound quiet = PlayRefusedClaim(front, true);
    EXPECT_TRUE(quiet.bells.empty()) << front.name;
    EXPECT_EQ(quiet.otherSound, 0) << front.name;
    EXPECT_EQ(quiet.displayBells, 0) << front.name << ": no terminal's bell either";
    EXPECT_GE(quiet.claimHeld, holds) << front.name << ": the timing stays";
  }
}

}  // namespace
}  // namespace duo::test
