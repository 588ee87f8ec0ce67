#pragma once

// One game from its shuffle to its outcome: the cards dealt one by one onto the table's row.

#include <optional>

#include "play/game.h"

namespace duo {

inline constexpr float kPlayableCards = 40;

// One game: shuffle (from the deal asked for, once, or the day's deal, once, or else from the
// time of day, passing over unwinnable deals when only winnable ones are wanted; the deal is
// logged and its number told to the display), table screen, deal. Returns with the finished
// table on the screen.
void PlayGame(Game& game);
// Deals Deck positions 1 to 52 until an outcome has been shown.
void DealCards(Game& game);
// Puts the card into the first empty Slot and draws it; returns the Slot, or nothing when the
// Row was full and the game has ended over the edge.
std::optional<int> PlaceCard(Game& game, const cards::CardFields& card);

enum class AfterCard { NextCard, GameOver };
// The end-of-card step: the last-card outcome after the fortieth playable card, otherwise the
// answer field is wiped for the next card.
AfterCard FinishCard(Game& game);

}  // namespace duo
