#pragma once

// The table's row of eight card places, and the game's rounding of its numbers to places.

#include <array>
#include <cmath>

namespace duo {

inline constexpr int kSlots = 8;

// One card place. A removed card clears only the flag; the value stays until the next card.
struct Slot {
  float occupied = 0;  // 0 or 1
  float value = 0;     // of the card placed here last
};

// The table: Slots 1 to 8 from the left. Occupied Slots always form one run from Slot 1.
struct Row {
  std::array<Slot, kSlots> slots{};

  Slot& At(int slot) { return slots[slot - 1]; }
  const Slot& At(int slot) const { return slots[slot - 1]; }
};

// Left column of a Slot's card face: 1, then 10, 20, ... 70.
constexpr int SlotColumn(int slot) {
  return slot == 1 ? 1 : 10 * (slot - 1);
}

// A game number used as an index or a screen place: nearest whole number, ties to even.
inline int Whole(float number) {
  return static_cast<int>(std::nearbyint(number));
}

}  // namespace duo
