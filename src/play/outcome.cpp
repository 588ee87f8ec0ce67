#include "play/outcome.h"

namespace duo {
namespace {

constexpr int kResultRow = 15;

void ShowResult(Console& console, int colour, std::string_view text) {
  console.MoveCursor(kResultRow, 1);
  console.SetColour(colour, 0);
  console.PrintText(text, EndLine::Yes);
}

int CardsOnTable(const Row& row) {
  int cards = 0;
  for (int slot = 1; slot <= kSlots; ++slot) {
    cards += row.At(slot).occupied != 0 ? 1 : 0;
  }
  return cards;
}

// The result goes into the log and to the recorder as soon as it is decided, before the tones:
// a run cut short while they sound has still finished this game.
void LogResult(Game& game, DealResult result) {
  if (!game.log.empty()) {
    game.log.back().result = result;
    game.log.back().cardsLeft = CardsOnTable(game.values.row);
    if (game.recorder != nullptr) {
      game.recorder->GameEnded(game.log.back());
    }
  }
}

}  // namespace

void LastCardOutcome(Game& game) {
  if (game.values.row.At(1).occupied == 0) {
    LogResult(game, DealResult::Won);
    ShowResult(game.console, 14, "LAST CARD -- WINNER --");
    RisingSweep(game.console);
    FallingSweep(game.console);
  } else {
    LogResult(game, DealResult::LostCardsLeft);
    ShowResult(game.console, 4, "LAST CARD -- LOSER --");
    game.console.PlayTone(kLoserFrequency, kLoserTicks);
  }
}

void OverTheEdgeOutcome(Game& game) {
  LogResult(game, DealResult::LostOverTheEdge);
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
