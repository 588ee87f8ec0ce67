#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/ports.h"
#include "sound/device_speaker.h"
#include "sound/open_speaker.h"
#include "sound/tone_renderer.h"
#include "support/fakes.h"
#include "support/samples.h"

namespace duo::test {

inline constexpr int kDiskRate = 48000;  // the format the speaker asks for: 16-bit mono

// The wall clock, for the real audio device path.
class SteadyClock : public Clock {
 public:
  double Now() override;
  void WaitUntil(double t) override;
  TimeOfDay TimeOfDayNow() override { return {}; }
};

// Sends SDL's audio to a fresh raw file through its disk driver while it lives.
class DiskAudio {
 public:
  DiskAudio();
  ~DiskAudio();
  DiskAudio(const DiskAudio&) = delete;
  DiskAudio& operator=(const DiskAudio&) = delete;
  std::vector<std::int16_t> Samples() const;

 private:
  std::string path_;
};

// ALSA's null device: a sink that takes every block at once and never blocks. Playback opens no
// control device, and there is no sound card to name for one.
inline constexpr const char* kAlsaNullDevice = "pcm.!default { type null }\n";

// Sends SDL's audio to ALSA while it lives, with `asoundrc` as the user's ALSA configuration, in
// a private HOME.
class AlsaAudio {
 public:
  explicit AlsaAudio(const std::string& asoundrc);
  ~AlsaAudio();
  AlsaAudio(const AlsaAudio&) = delete;
  AlsaAudio& operator=(const AlsaAudio&) = delete;

 private:
  std::string home_;
  std::optional<std::string> savedHome_;
};

// A Console on the speaker that OpenSpeaker gives with the disk driver, the steady clock and
// fakes for the screen and the keys. `device` is null if no audio device opened.
struct DiskConsole {
  DiskAudio disk;
  SteadyClock clock;
  MemoryDisplay display;
  ScriptedKeyboard keyboard;
  std::unique_ptr<Speaker> speaker =
      OpenSpeaker(clock, display, Settings{}, {DUO_DROP_SDL_MODULE_PATH});
  DeviceSpeaker* device = dynamic_cast<DeviceSpeaker*>(speaker.get());
  // Plays a first, silent tone and waits (a few seconds at most) for the device to open.
  bool DeviceOpens();
  Console console{display, keyboard, *speaker};
};

// A run of sound: from `begin` up to `end`, with no silence of `gap` samples or more inside.
struct Burst {
  std::int64_t begin = 0;
  std::int64_t end = 0;
};
std::vector<Burst> Bursts(const std::vector<std::int16_t>& samples, std::int64_t gap);

// The frequency from the first to the last zero crossing in [begin, end), each crossing placed
// between its two samples by linear interpolation.
double MeasuredFrequency(const std::vector<std::int16_t>& samples, std::int64_t begin,
                         std::int64_t end, int rate);

}  // namespace duo::test
