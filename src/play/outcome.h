#pragma once

// How a game ends: the outcome after the last playable card or a card over the edge, shown on
// the screen with its sound.

#include "play/game.h"

namespace duo {

inline constexpr int kSweepLow = 200;
inline constexpr int kSweepHigh = 1200;
inline constexpr int kSweepStep = 2;
inline constexpr float kSweepTicks = 0.1f;
inline constexpr int kLoserFrequency = 50;
inline constexpr float kLoserTicks = 25;

// After the fortieth playable card: won when the table is empty.
void LastCardOutcome(Game& game);
// A card found all eight Slots full.
void OverTheEdgeOutcome(Game& game);
void RisingSweep(Console& console);
void FallingSweep(Console& console);

}  // namespace duo
