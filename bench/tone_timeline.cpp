// How long tones and beeps hold the program, against the time their ticks name, on the silent
// speaker and on SDL's dummy and disk drivers; and how soon a click's first samples reach the
// device after the key that makes it, with the device open, closed after silence, and not yet
// loaded at all.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "figure.h"
#include "monotonic.h"
#include "play/outcome.h"
#include "process_stats.h"
#include "sound/device_speaker.h"
#include "sound/module_audio_device.h"
#include "sound/silent_speaker.h"
#include "support/fake_audio_device.h"
#include "support/fakes.h"
#include "support/pulse_server.h"
#include "table/card_face.h"
#include "terminal/terminal.h"

namespace {

using duo::DeviceSpeaker;
using duo::bench::Figure;
using duo::bench::MonotonicSeconds;

constexpr int kBeeps = 5;
constexpr int kShortSeries = 100;
constexpr int kWinTones = 2 * ((duo::kSweepHigh - duo::kSweepLow) / duo::kSweepStep + 1);
constexpr double kClickSeconds = duo::kClickTicks * duo::kTickSeconds;

// Passes everything on and notes when each bell rings: the first bell after a series marks the
// moment the series had ended for the program.
class BellTimingSpeaker : public duo::Speaker {
 public:
  explicit BellTimingSpeaker(duo::Speaker& inner) : inner_(inner) {}
  double Now() override { return inner_.Now(); }
  void WaitUntil(double t) override { inner_.WaitUntil(t); }
  double Lead() const override { return inner_.Lead(); }
  void Start(const duo::Tone& tone) override { inner_.Start(tone); }
  void Stop() override { inner_.Stop(); }
  void Bell() override {
    bells.push_back(MonotonicSeconds());
    inner_.Bell();
  }

  std::vector<double> bells;

 private:
  duo::Speaker& inner_;
};

// The SDL module's device, noting when the first sample of sound after Arm() is handed to it.
class TimingDevice : public duo::AudioDevice {
 public:
  TimingDevice() : inner_({DUO_DROP_SDL_MODULE_PATH}) {}
  bool Open(const duo::AudioFormat& wanted, duo::FillBlock fill, void* context,
            duo::AudioFormat& obtained) override {
    fill_ = fill;
    context_ = context;
    bool opened = inner_.Open(wanted, Fill, this, obtained);
    rate_ = obtained.rate;
    return opened;
  }
  void Play() override { inner_.Play(); }
  void Close() override { inner_.Close(); }

  void Arm() { heard_.store(-1); }
  // Seconds on the monotonic clock when the first armed sample of sound was given, or -1.
  double Heard() const { return heard_.load(); }

 private:
  static double Fill(void* context, std::int16_t* out, std::size_t count) {
    auto* self = static_cast<TimingDevice*>(context);
    const double wait = self->fill_(self->context_, out, count);
    if (wait > 0 || self->heard_.load() != -1) {
      return wait;
    }
    auto sound = std::find_if(out, out + count, [](auto s) { return s != 0; });
    if (sound != out + count) {
      self->heard_.store(MonotonicSeconds() + static_cast<double>(sound - out) / self->rate_);
    }
    return 0;
  }

  duo::ModuleAudioDevice inner_;
  duo::FillBlock fill_ = nullptr;
  void* context_ = nullptr;
  int rate_ = 48000;
  std::atomic<double> heard_{0};
};

struct Hold {
  double tones = 0;  // seconds from the first PlayTone to the end of the series
  double beeps = 0;  // seconds the five beeps after it held the program
};

// `count` tones of a sweep (the whole win when count is kWinTones), then five beeps.
Hold MeasureHold(duo::Speaker& speaker, int count) {
  duo::test::MemoryDisplay display;
  duo::test::ScriptedKeyboard keyboard;
  BellTimingSpeaker timing(speaker);
  duo::Console console(display, keyboard, timing);
  double start = MonotonicSeconds();
  if (count == kWinTones) {
    duo::RisingSweep(console);
    duo::FallingSweep(console);
  } else {
    for (int i = 0; i < count; ++i) {
      console.PlayTone(duo::kSweepLow + i * duo::kSweepStep, duo::kSweepTicks);
    }
  }
  for (int beep = 0; beep < kBeeps; ++beep) {
    console.Beep();
  }
  double end = MonotonicSeconds();
  console.StopTone();
  return {timing.bells.front() - start, end - timing.bells.front()};
}

double NominalTones(int count) {
  return count * static_cast<double>(duo::kSweepTicks) * duo::kTickSeconds;
}

void MeasureSpeaker(duo::Speaker& speaker, const std::string& label) {
  Hold few = MeasureHold(speaker, kShortSeries);
  Hold win = MeasureHold(speaker, kWinTones);
  const std::string goal = "within 0.5 % of nominal";
  auto print = [&](const std::string& what, double measured, double nominal, std::string aim) {
    duo::bench::PrintFigure({"Tone hold, " + label + ": " + what, measured, nominal, "s", aim});
  };
  print(std::to_string(kShortSeries) + " tones of 0.1 tick", few.tones, NominalTones(kShortSeries),
        goal);
  print("whole win, " + std::to_string(kWinTones) + " tones", win.tones, NominalTones(kWinTones),
        goal);
  // The tones a longer series adds, against their nominal time: a fixed start-up cost cancels
  // out, so what is left is a drift that grows with the number of tones.
  print("the " + std::to_string(kWinTones - kShortSeries) + " tones a win adds",
        win.tones - few.tones, NominalTones(kWinTones) - NominalTones(kShortSeries),
        "1.000, no drift");
  print("five beeps", win.beeps, kBeeps * duo::kBeepSeconds, goal);
}

// Seconds from a click's start to its first sample given to the device, or -1.
double ClickLatency(DeviceSpeaker& speaker, TimingDevice& device) {
  device.Arm();
  double start = speaker.Now();
  speaker.Start({duo::kClickFrequency, start, start + kClickSeconds});
  double asked = MonotonicSeconds();
  while (device.Heard() < 0 && MonotonicSeconds() < asked + 2) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return device.Heard() < 0 ? -1 : device.Heard() - asked;
}

void MeasureClicks(duo::Clock& clock, const std::string& label) {
  duo::test::MemoryDisplay display;
  auto timing = std::make_unique<TimingDevice>();
  TimingDevice& device = *timing;
  DeviceSpeaker speaker(clock, &display, std::move(timing));
  auto print = [&](const std::string& when, double seconds) {
    duo::bench::PrintFigure({"First click, " + label + ": key to first samples given, " + when,
                             seconds * 1e3, 20, "ms", "within 20 ms"});
  };
  print("first sound (module loaded, SDL set up)", ClickLatency(speaker, device));
  speaker.WaitUntil(speaker.Now() + 0.3);
  print("device open", ClickLatency(speaker, device));
  duo::test::Reaches(speaker, DeviceSpeaker::State::Closed, 3);
  speaker.WaitUntil(speaker.Now() + 0.2);
  print("device closed after silence", ClickLatency(speaker, device));
}

// Wake-ups of all the program's threads while the game's thread sleeps for `seconds` in one wait.
long WakeUpsOver(duo::Clock& clock, double seconds) {
  const long before = duo::bench::TreeContextSwitches(getpid());
  clock.WaitUntil(clock.Now() + seconds);
  return duo::bench::TreeContextSwitches(getpid()) - before;
}

// The device's life around a click: the wake-ups while it is open and silent and once it has
// closed, the time from the click's end to the device closed after silence, and how long
// ending the speaker takes while a tone plays.
void MeasureClosing(duo::Clock& clock, const std::string& label) {
  duo::test::MemoryDisplay display;
  auto speaker = std::make_unique<DeviceSpeaker>(
      clock, &display,
      std::make_unique<duo::ModuleAudioDevice>(std::vector<std::string>{DUO_DROP_SDL_MODULE_PATH}));
  const std::string name = "Device close, " + label + ": ";
  const double clickEnd = speaker->Now() + kClickSeconds;
  speaker->Start({duo::kClickFrequency, clickEnd - kClickSeconds, clickEnd});
  if (!duo::test::Reaches(*speaker, DeviceSpeaker::State::Open, 3)) {
    duo::bench::PrintFigure({name + "no device opened", 0, 1, "-", "-"});
    return;
  }
  clock.WaitUntil(clickEnd + 0.1);
  constexpr double kOpenSpan = 0.6;  // within the second of silence before the close
  const long open = WakeUpsOver(clock, kOpenSpan);
  duo::test::Reaches(*speaker, DeviceSpeaker::State::Closed, 10);
  const double closed = speaker->Now();
  clock.WaitUntil(closed + 0.1);
  constexpr double kClosedSpan = 1.0;
  const long after = WakeUpsOver(clock, kClosedSpan);

  const double now = speaker->Now();
  speaker->Start({440, now, now + 2});
  duo::test::Reaches(*speaker, DeviceSpeaker::State::Open, 3);
  clock.WaitUntil(clock.Now() + 0.3);
  const double ending = MonotonicSeconds();
  speaker.reset();
  const double ended = MonotonicSeconds();

  using duo::bench::PrintFigure;
  PrintFigure({name + "the click's end to the device closed after silence", closed - clickEnd, 1.2,
               "s", "within 1.2 s"});
  PrintFigure({name + "ending while a tone plays, the close", (ended - ending) * 1e3, 200, "ms",
               "under 0.2 s"});
  PrintFigure({name + "wake-ups while open and silent vs seconds", static_cast<double>(open),
               kOpenSpan, "wake-ups", "(per second: about one a block)", "s"});
  PrintFigure({name + "wake-ups after the close vs seconds", static_cast<double>(after),
               kClosedSpan, "wake-ups", "0 per second", "s"});
}

void MeasureDriver(duo::Clock& clock, const std::string& driver) {
  setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("duo-drop-bench-" + std::to_string(getpid()) + ".raw"))
                               .string();
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  const std::string label = "SDL " + driver;
  {
    duo::test::MemoryDisplay display;
    DeviceSpeaker speaker(clock, &display,
                          std::make_unique<duo::ModuleAudioDevice>(
                              std::vector<std::string>{DUO_DROP_SDL_MODULE_PATH}));
    speaker.Start({30000, speaker.Now(), speaker.Now() + 0.01});  // silent: opens the device
    if (!duo::test::Reaches(speaker, DeviceSpeaker::State::Open, 3)) {
      duo::bench::PrintFigure({"Tone hold, " + label + ": no device opened", 0, 1, "-", "-"});
      return;
    }
    MeasureSpeaker(speaker, label);
  }
  MeasureClicks(clock, label);
  MeasureClosing(clock, label);
  unlink(file.c_str());
}

// ALSA's null device, a sink that never blocks, from the user's configuration in a private HOME.
void MeasureAlsaNull(duo::Clock& clock) {
  char pattern[] = "/tmp/duo-drop-bench-home-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    return;
  }
  const std::string home = pattern;
  std::ofstream(home + "/.asoundrc") << "pcm.!default { type null }\n";
  const char* saved = getenv("HOME");
  const std::string savedHome = saved != nullptr ? saved : "";
  setenv("HOME", home.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  MeasureClosing(clock, "SDL alsa on the null device");
  setenv("HOME", savedHome.c_str(), 1);
  std::filesystem::remove_all(home);
}

void MeasurePulse(duo::Clock& clock) {
  duo::test::PulseServer server;
  if (!server.Running()) {
    duo::bench::PrintFigure(
        {"Device close, SDL pulseaudio: not measured, no PulseAudio server started", 0, 1, "-",
         "-"});
    return;
  }
  setenv("PULSE_SERVER", server.Address().c_str(), 1);
  setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
  MeasureClosing(clock, "SDL pulseaudio on a null sink");
  unsetenv("PULSE_SERVER");
}

}  // namespace

int main() {
  // The terminal's own clock, with its signal handling; the terminal itself is never taken over.
  duo::Terminal terminal({});
  duo::Clock& clock = terminal.clock();
  {
    duo::SilentSpeaker silent(clock, nullptr);
    MeasureSpeaker(silent, "silent");
  }
  MeasureDriver(clock, "dummy");
  MeasureDriver(clock, "disk");
  MeasureAlsaNull(clock);
  MeasurePulse(clock);
  return 0;
}
