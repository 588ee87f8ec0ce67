#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "cards/card_table.h"
#include "cards/deck.h"
#include "cards/random.h"
#include "cards/rank_names.h"
#include "console/console.h"
#include "console/ports.h"
#include "play/deal_log.h"
#include "play/events.h"
#include "play/recorder.h"
#include "play/row.h"

namespace duo {

// Every variable of one game. ResetGameState replaces the whole value, so nothing can be
// forgotten when a new game starts.
struct GameValues {
  cards::Deck deck;
  cards::RankNames rankNames;
  std::size_t rankListPosition = 0;
  Row row;
  std::array<int, kSlots> placedCards{};  // the card number placed in each Slot last
  float dealtCount = 0;
  float deckPosition = 0;
  float cardNumber = 0;
  std::string cardName;
  std::string cardRecord;
  cards::CardFields card;
  float pairClaim = 0;
  std::string answer;
};

// The state the game's procedures share. The random source, the deal asked for and the log of
// deals are outside the per-game values because they belong to the whole run.
struct Game {
  Game(Console& gameConsole, Clock& gameClock, DealLog& gameLog)
      : console(gameConsole), clock(gameClock), log(gameLog) {}

  Console& console;
  Clock& clock;
  DealLog& log;
  cards::RandomState random;
  // The deal the next shuffle starts from in place of the time of day; used once.
  std::optional<std::uint32_t> firstDeal;
  // The day whose deal of the day the next game plays, when no deal is asked for; used once.
  std::optional<std::int64_t> dayOfDeal;
  // Deals from the time of day that cannot be won are passed over.
  bool winnableOnly = false;
  // Told of each game as its outcome is decided; none when nothing is recorded.
  GameRecorder* recorder = nullptr;
  // Told of what happens as it happens; none when no front listens.
  GameEvents* events = nullptr;
  GameValues values;
};

// The game's events, or a listener that ignores them all.
inline GameEvents& EventsOf(Game& game) {
  static GameEvents unheard;
  return game.events != nullptr ? *game.events : unheard;
}

}  // namespace duo
