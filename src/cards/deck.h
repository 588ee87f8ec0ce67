#pragma once

#include <array>
#include <cstdint>

#include "cards/random.h"
#include "console/ports.h"

namespace duo::cards {

inline constexpr int kDeckSize = 52;

// The order the 52 cards come up in one game; positions count from 1.
struct Deck {
  std::array<std::int16_t, kDeckSize> cards{};

  std::int16_t& At(int position) { return cards[position - 1]; }
  std::int16_t At(int position) const { return cards[position - 1]; }
  static constexpr int UpperBound() { return kDeckSize; }
};

// Pack order: position i holds card number i.
void InitDeck(Deck& deck);
// Reseeds `random` from the time of day, then exchanges every position with one drawn from the
// whole deck, so exactly 52 values are drawn.
void ShuffleDeck(Deck& deck, RandomState& random, Clock& clock);
// The shuffle's exchanges alone, from the state as it is: the state right after the seeding is
// the deal number.
void ShuffleFromState(Deck& deck, RandomState& random);

}  // namespace duo::cards
