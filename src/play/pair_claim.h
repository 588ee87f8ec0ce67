#pragma once

// The pair question after each card: the player's claim of an even pair, checked, and the
// refusals with their beeps.

#include <string_view>

#include "play/game.h"

namespace duo {

inline constexpr std::string_view kPairPrompt = "EVEN PAIR (Last number) ";
inline constexpr std::string_view kNotLastTwo = "NOT LAST TWO CARDS";
inline constexpr std::string_view kNotEven = "NOT AN EVEN PAIR";
inline constexpr std::string_view kNoSuchPlace = "WE DON'T HAVE A ";

// The pair prompt after a card in Slot 2 to 8: asks until the player passes or removes a pair.
void AskPairClaim(Game& game);

enum class PairCheck { Accepted, NotLastTwo, NotEven };
// For a claim of 2 to 8: the named card must be the last on the table and the pair even.
PairCheck CheckPair(const Row& row, int claim);

// A refusal on the message line with five beeps; `wipe` blanks that much of the answer field.
void ShowClaimMessage(Game& game, std::string_view message, int wipe);

}  // namespace duo
