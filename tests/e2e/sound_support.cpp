#include "sound_support.h"
#include "support/temp_dir.h"

#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace duo::test {
namespace {

// PulseAudio's client keeps a cookie and its state under HOME, which on a build machine cannot be
// written, and complains on standard error when it cannot: the sound tests give it a folder of
// their own for the process's life.
class PulseClientFolder {
 public:
  PulseClientFolder() : folder_(MakeTempDirectory("duo-drop-pulse-client")) {
    if (folder_.empty()) {
      return;
    }
    setenv("PULSE_COOKIE", (folder_ + "/cookie").c_str(), 1);
    setenv("PULSE_STATE_PATH", (folder_ + "/state").c_str(), 1);
    setenv("PULSE_RUNTIME_PATH", (folder_ + "/runtime").c_str(), 1);
  }
  ~PulseClientFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  PulseClientFolder(const PulseClientFolder&) = delete;
  PulseClientFolder& operator=(const PulseClientFolder&) = delete;

 private:
  std::string folder_;
};

const PulseClientFolder kPulseClientFolder;

}  // namespace

double SteadyClock::Now() {
  using Seconds = std::chrono::duration<double>;
  return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void SteadyClock::WaitUntil(double t) {
  for (double left = t - Now(); left > 0; left = t - Now()) {
    poll(nullptr, 0, static_cast<int>(std::ceil(left * 1000)));
  }
}

bool DiskConsole::DeviceOpens() {
  if (device == nullptr) {
    return false;
  }
  // Above half the rate: silent, but a sound for the speaker.
  speaker->Start({30000, clock.Now(), clock.Now() + 0.01});
  for (int i = 0; i < 500 && device->CurrentState() == DeviceSpeaker::State::Opening; ++i) {
    clock.WaitUntil(clock.Now() + 0.01);
  }
  return device->CurrentState() == DeviceSpeaker::State::Open;
}

DiskAudio::DiskAudio() {
  path_ = test::MakeTempFile("duo-drop-audio");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
  // The driver's own pause between blocks is a whole number of milliseconds less than a block;
  // with the rendering and the write on top, a slow build's device would run slower than the
  // clock and lose its backlog, as a slow device must. Without that pause the device is paced
  // by the speaker alone, by the clock, and every sample it is given can be counted.
  setenv("SDL_DISKAUDIODELAY", "0", 1);
}

DiskAudio::~DiskAudio() {
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  unlink(path_.c_str());
}

AlsaAudio::AlsaAudio(const std::string& asoundrc) {
  home_ = test::MakeTempDirectory("duo-drop-home");
  std::ofstream(home_ + "/.asoundrc") << asoundrc;
  if (const char* home = getenv("HOME")) {
    savedHome_ = home;
  }
  setenv("HOME", home_.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "alsa", 1);
}

AlsaAudio::~AlsaAudio() {
  unsetenv("SDL_AUDIODRIVER");
  if (savedHome_) {
    setenv("HOME", savedHome_->c_str(), 1);
  } else {
    unsetenv("HOME");
  }
  // The libraries may leave their own files there (PulseAudio's client its runtime link).
  std::filesystem::remove_all(home_);
}

std::vector<std::int16_t> DiskAudio::Samples() const {
  std::ifstream file(path_, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
  std::copy_n(bytes.data(), samples.size() * sizeof(std::int16_t),
              reinterpret_cast<char*>(samples.data()));
  return samples;
}

std::vector<Burst> Bursts(const std::vector<std::int16_t>& samples, std::int64_t gap) {
  std::vector<Burst> bursts;
  std::int64_t silent = gap;
  for (std::int64_t i = 0; i < std::ssize(samples); ++i) {
    if (samples[i] == 0) {
      ++silent;
      continue;
    }
    if (silent >= gap) {
      bursts.push_back({i, i + 1});
    }
    bursts.back().end = i + 1;
    silent = 0;
  }
  return bursts;
}

double MeasuredFrequency(const std::vector<std::int16_t>& samples, std::int64_t begin,
                         std::int64_t end, int rate) {
  std::vector<double> crossings;
  std::int64_t previous = -1;
  for (std::int64_t i = begin; i < end; ++i) {
    if (samples[i] == 0) {
      continue;
    }
    if (previous >= 0 && (samples[previous] > 0) != (samples[i] > 0)) {
      double a = samples[previous];
      double b = samples[i];
      crossings.push_back(static_cast<double>(previous) +
                          static_cast<double>(i - previous) * a / (a - b));
    }
    previous = i;
  }
  if (crossings.size() < 2) {
    return 0;
  }
  double halfCycles = static_cast<double>(crossings.size() - 1);
  return halfCycles / 2 / (crossings.back() - crossings.front()) * rate;
}

}  // namespace duo::test
