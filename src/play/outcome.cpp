/*
 * Ends a game in one of three ways: a win or a loss after the last card, or a loss when the row is
 * full. The outcomes share one order: log and record the result, show the line, tell the listener,
 * then play the sound. TellOutcome has to follow LogResult because it reads the log entry that
 * LogResult fills in.
 */
#include "play/outcome.h"

#include <optional>

#include "play/deal.h"
#include "play/slipped_win.h"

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
    // Stored for every result: 0 after a win and 8 over the edge, though the deal line prints it
    // only for LostCardsLeft.
    game.log.back().cardsLeft = CardsOnTable(game.values.row);
    if (game.recorder != nullptr) {
      game.recorder->GameEnded(game.log.back());
    }
  }
}

void TellOutcome(Game& game, DealResult result, std::string_view words) {
  // The card that found no place was already counted as dealt, so it is not in cardsInDeck: with
  // dealtCount at 15, 25 remain.
  GameOutcome outcome{.result = result,
                      .cardsOnTable = CardsOnTable(game.values.row),
                      .cardsInDeck = Whole(kPlayableCards - game.values.dealtCount),
                      .overTheEdge = std::nullopt,
                      .words = words,
                      .slippedWin = std::nullopt};
  if (result == DealResult::LostOverTheEdge) {
    outcome.overTheEdge = Whole(game.values.cardNumber);
  }
  // The slipped win is worked out only when a listener is there to hear it.
  if (game.events != nullptr && !game.log.empty()) {
    outcome.slippedWin = SlippedWinWords(game.log.back());
  }
  EventsOf(game).OutcomeReached(outcome);
}

}  // namespace

void LastCardOutcome(Game& game) {
  // Occupied Slots start at Slot 1 without gaps, so an empty Slot 1 means an empty table.
  if (game.values.row.At(1).occupied == 0) {
    constexpr std::string_view kWon = "LAST CARD -- WINNER --";
    LogResult(game, DealResult::Won);
    ShowResult(game.console, 14, kWon);
    TellOutcome(game, DealResult::Won, kWon);
    RisingSweep(game.console);
    FallingSweep(game.console);
  } else {
    constexpr std::string_view kLost = "LAST CARD -- LOSER --";
    LogResult(game, DealResult::LostCardsLeft);
    ShowResult(game.console, 4, kLost);
    TellOutcome(game, DealResult::LostCardsLeft, kLost);
    game.console.PlayTone(kLoserFrequency, kLoserTicks);
  }
}

void OverTheEdgeOutcome(Game& game) {
  constexpr std::string_view kLost = "OVER THE EDGE -- LOSER --";
  LogResult(game, DealResult::LostOverTheEdge);
  ShowResult(game.console, 5, kLost);
  TellOutcome(game, DealResult::LostOverTheEdge, kLost);
  FallingSweep(game.console);
}

void RisingSweep(Console& console) {
  // Both ends are included: 200 to 1200 in steps of 2 makes 501 tones, 50.1 ticks in all.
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
