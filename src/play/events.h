#pragma once

// What happens in the game, told as it happens, for a front that says it in words or acts on
// it (the plain front, the page's live region and taps). The game calls these where it does
// each thing; nothing it shows, sounds or waits for depends on them, and none says whether a
// pair is even before the player claims it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "play/deal_log.h"

namespace duo {

enum class Question { Instructions, Ready, PairClaim, AnotherGame };

// A card on the table: its card number (1 to 52) and its place (1 to 8).
struct PlacedCard {
  int card = 0;
  int place = 0;
};

struct GameOutcome {
  DealResult result = DealResult::NotFinished;
  int cardsOnTable = 0;
  int cardsInDeck = 0;             // still to deal
  std::optional<int> overTheEdge;  // the card number that found no place
  std::string_view words;          // the result line, as shown
  // A lost game whose deal some answers win: where the win slipped away, in the exit line's
  // words (play/slipped_win.h).
  std::optional<std::string> slippedWin;
};

// Every event has a default that ignores it, so a listener takes only what it needs. The
// Console's own refusal of a line ("Redo from start") comes through LineEvents.
class GameEvents : public LineEvents {
 public:
  // A line of text the game shows outside the events below: the title's lines, and the
  // instructions one whole sentence at a time.
  virtual void TextShown(std::string_view /*text*/) {}
  // `number` counts the games of the run from 1.
  virtual void GameBegins(int /*number*/, std::uint32_t /*deal*/) {}
  virtual void CardDealt(PlacedCard /*card*/, int /*cardsInDeck*/) {}
  // The pair at `leftPlace` and `leftPlace + 1` is gone; `last` is the card now last, if any.
  virtual void PairTaken(int /*leftPlace*/, std::optional<PlacedCard> /*last*/) {}
  // A claim refused with `words` (the whole message line); the same question follows.
  virtual void ClaimRefused(float /*claim*/, std::string_view /*words*/) {}
  // An answer that is not blank was taken as a pass.
  virtual void TakenAsPass(std::string_view /*answer*/) {}
  // The game asks `words` (its prompt, without the Console's "? ") and waits for a line.
  virtual void QuestionAsked(Question /*which*/, std::string_view /*words*/) {}
  virtual void OutcomeReached(const GameOutcome& /*outcome*/) {}
  void LineRefused(std::string_view /*words*/) override {}
};

}  // namespace duo
