#pragma once

// Where the win slipped away: the pair question after which a game whose deal could be won
// could be won no more.

#include <array>
#include <bitset>
#include <optional>
#include <string>

#include "play/deal_log.h"

namespace duo {

struct SlippedWin {
  int card = 0;         // the pair offered after this playable card (1 to 40)...
  bool passed = false;  // ...was passed (or, true to the search, taken) and the win went with it
};

// The first pair question whose answer (`taken`, bit K - 1 for the pair after card K; a bit
// where no even pair was offered counts as a pass) left a row from which the cards still to
// come can no longer clear the table; nothing when the deal cannot be won or the answers never
// lost the win. Exact over the row's parities, as Winnable is.
std::optional<SlippedWin> WhereTheWinSlipped(const std::array<int, kPlayableCardCount>& values,
                                             const std::bitset<kPlayableCardCount>& taken);

// "it could have been won: the pair at card 17 was passed", for a lost game whose deal some
// answers win; nothing for any other game.
std::optional<std::string> SlippedWinWords(const DealRecord& record);

}  // namespace duo
