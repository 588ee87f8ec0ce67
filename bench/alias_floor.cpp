// How far below its fundamental the strongest line off a tone's harmonics lies, for every tone
// the game plays, at the two rates devices give most: what an alias would raise.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "figure.h"
#include "play/outcome.h"
#include "sound/bell.h"
#include "sound/tone_renderer.h"
#include "support/spectrum.h"
#include "table/card_face.h"

namespace {

constexpr std::size_t kSize = 32768;

std::vector<int> GameFrequencies() {
  std::vector<int> frequencies = {duo::kLoserFrequency, duo::kBellFrequency, duo::kClickFrequency};
  for (int f = duo::kSweepLow; f <= duo::kSweepHigh; f += duo::kSweepStep) {
    frequencies.push_back(f);
  }
  return frequencies;
}

// The strongest line off the tone's harmonics, in dB against the fundamental.
double FloorDb(int frequency, int rate) {
  duo::ToneRenderer renderer(rate);
  renderer.Add({frequency, 0, 2 * static_cast<std::int64_t>(kSize)});
  std::vector<std::int16_t> samples(static_cast<std::size_t>(renderer.RampSamples() + 100));
  renderer.Render(samples.data(), samples.size());  // past the ramp
  samples.assign(kSize, 0);
  renderer.Render(samples.data(), samples.size());
  return duo::test::StrongestOffHarmonic(duo::test::Spectrum(samples), frequency, rate).db;
}

}  // namespace

int main() {
  for (int rate : {44100, 48000}) {
    double worst = -1000;
    int worstFrequency = 0;
    for (int frequency : GameFrequencies()) {
      const double floor = FloorDb(frequency, rate);
      if (floor > worst) {
        worst = floor;
        worstFrequency = frequency;
      }
    }
    duo::bench::PrintFigure({"Alias floor at " + std::to_string(rate) +
                                 " Hz, worst of the game's " +
                                 std::to_string(GameFrequencies().size()) + " tones (" +
                                 std::to_string(worstFrequency) + " Hz) vs the goal",
                             worst, -80, "dB", "at most -80 dB (ratio >= 1)"});
  }
  return 0;
}
