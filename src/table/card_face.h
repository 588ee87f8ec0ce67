#pragma once

// A card's face on the table (its place, size and click as it lands) and the wiping of a pair
// taken away.

#include <string_view>

#include "console/console.h"

namespace duo {

inline constexpr int kCardTopRow = 5;
inline constexpr int kCardHeight = 5;
inline constexpr int kCardWidth = 7;
inline constexpr int kClickFrequency = 12500;
inline constexpr float kClickTicks = 0.5f;

// A face with its top-left corner at (top, left), then the click.
void DrawCard(Console& console, int top, int left, std::string_view rank, int suit, int ink);
// Blanks the faces of a pair whose left card starts at `left`, up to the gap after the right one.
void ErasePair(Console& console, int left);

}  // namespace duo
