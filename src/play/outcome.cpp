#include "play/outcome.h"

namespace duo {
namespace {

constexpr int kResultRow = 15;

void ShowResult(Console& console, int colour, std::string_view text) {
  console.MoveCursor(kResultRow, 1);
  console.SetColour(colour, 0);
  console.PrintText(text, EndLine::Yes);
}

}  // namespace

void LastCardOutcome(Game& game) {
  if (game.values.row.At(1).occupied == 0) {
    ShowResult(game.console, 14, "LAST CARD -- WINNER --");
    RisingSweep(game.console);
    FallingSweep(game.console);
  } else {
    ShowResult(game.console, 4, "LAST CARD -- LOSER --");
    game.console.PlayTone(kLoserFrequency, kLoserTicks);
  }
}

void OverTheEdgeOutcome(Game& game) {
  ShowResult(game.console, 5, "OVER THE EDGE -- LOSER --");
  FallingSweep(game.console);
}

void RisingSweep(Console& console) {
  for (int frequency = kSweepLow; frequency <= kSweepHigh; frequency += kSweepStep) {
    console.PlayTone(frequency, kSweepTicks);
  }
}

void FallingSweep(Console& console) {
  for (int frequency = kSweepHigh; frequency >= kSweepLow; frequency -= kSweepStep) {
    console.PlayTone(frequency, kSweepTicks);
  }
}

}  // namespace duo
