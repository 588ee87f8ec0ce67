#pragma once

// The deck of one game: the order its 52 cards come up in, and the shuffle that makes it from a
// deal number.

#include <array>
#include <cstdint>
#include <optional>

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
// Reseeds `random` from the time of day (or sets it to `deal`, where a deal is asked for), then
// exchanges every position with one drawn from the whole deck, so exactly 52 values are drawn.
// Returns the deal number: the state right after the seeding, which fixes the whole deal.
std::uint32_t ShuffleDeck(Deck& deck, RandomState& random, Clock& clock,
                          std::optional<std::uint32_t> deal = std::nullopt);

}  // namespace duo::cards
