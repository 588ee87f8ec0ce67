#pragma once

#include <cstddef>
#include <string>

#include "cards/card_table.h"
#include "cards/deck.h"
#include "cards/random.h"
#include "cards/rank_names.h"
#include "console/console.h"
#include "console/ports.h"
#include "play/row.h"

namespace duo {

// Every variable of one game. ResetGameState replaces the whole value, so nothing can be
// forgotten when a new game starts.
struct GameValues {
  cards::Deck deck;
  cards::RankNames rankNames;
  std::size_t rankListPosition = 0;
  Row row;
  float dealtCount = 0;
  float deckPosition = 0;
  float cardNumber = 0;
  std::string cardName;
  std::string cardRecord;
  cards::CardFields card;
  float pairClaim = 0;
  std::string answer;
};

// The state the game's procedures share. The random source is outside the per-game values
// because it carries from one game's shuffle to the next.
struct Game {
  Game(Console& gameConsole, Clock& gameClock) : console(gameConsole), clock(gameClock) {}

  Console& console;
  Clock& clock;
  cards::RandomState random;
  GameValues values;
};

}  // namespace duo
