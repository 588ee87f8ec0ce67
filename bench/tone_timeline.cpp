// How long tones and beeps hold the program, against the time their ticks name, on the silent
// speaker (the steady clock) and on SDL's audio device (the samples it has played).
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "figure.h"
#include "monotonic.h"
#include "play/outcome.h"
#include "sound/open_speaker.h"
#include "sound/silent_speaker.h"
#include "support/fakes.h"
#include "terminal/terminal.h"

namespace {

using duo::bench::Figure;
using duo::bench::MonotonicSeconds;

constexpr int kBeeps = 5;
constexpr int kShortSeries = 100;
constexpr int kWinTones = 2 * ((duo::kSweepHigh - duo::kSweepLow) / duo::kSweepStep + 1);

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

}  // namespace

int main() {
  // The terminal's own clock, with its signal handling; the terminal itself is never taken over.
  duo::Terminal terminal({});
  duo::Clock& clock = terminal.clock();
  duo::test::MemoryDisplay display;
  {
    duo::SilentSpeaker silent(clock, nullptr);
    MeasureSpeaker(silent, "silent");
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto speaker = duo::OpenSpeaker(clock, display, false);
  if (dynamic_cast<duo::SilentSpeaker*>(speaker.get()) != nullptr) {
    duo::bench::PrintFigure({"Tone hold, SDL dummy: no device opened", 0, 1, "-", "a device"});
    return 0;
  }
  MeasureSpeaker(*speaker, "SDL dummy");
  return 0;
}
