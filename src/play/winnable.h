#pragma once

// Whether a deal can be won: its playable cards' values from the game's own shuffle, and the
// exact search over every answer.

#include <array>
#include <cstdint>

#include "cards/deck.h"
#include "play/deal_log.h"

namespace duo {

// The values (1 to 10) of a deal's playable cards in the order they come, picture cards passed
// over, from the game's own shuffle of deal `deal`.
std::array<int, kPlayableCardCount> DealtValues(std::uint32_t deal);

// Whether some sequence of answers (claim the last two cards or pass, at every pair prompt)
// clears the table by the fortieth card. Exact: a claim is accepted when the two values add up
// to an even number, that is when they have the same parity, so the row is known by its
// cards' parities alone, and the search keeps every row reachable after each card (at most 511
// of them, a row of up to eight parities) instead of every sequence of answers.
bool Winnable(const std::array<int, kPlayableCardCount>& values);
bool DealWinnable(std::uint32_t deal);

}  // namespace duo
