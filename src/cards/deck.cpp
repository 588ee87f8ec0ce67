/*
 * Fills the pack and shuffles it in place with draws from the caller's random state. The shuffle
 * starts from the order it finds, so a deal number repeats a deal only if InitDeck runs first.
 */
#include "cards/deck.h"

#include <cmath>
#include <utility>

namespace duo::cards {

void InitDeck(Deck& deck) {
  for (int i = 1; i <= Deck::UpperBound(); ++i) {
    deck.At(i) = static_cast<std::int16_t>(i);
  }
}

std::uint32_t ShuffleDeck(Deck& deck, RandomState& random, Clock& clock,
                          std::optional<std::uint32_t> deal) {
  if (deal) {
    random.bits = *deal % kRandomModulus;
  } else {
    SeedRandom(random, TimeOfDay(clock));
  }
  const std::uint32_t dealNumber = random.bits;
  const int n = Deck::UpperBound();
  for (std::int16_t i = 1; i <= n; ++i) {
    // As r is below 1, j stays within 1 to 52: r = 0.5 gives 26 + 1 = 27.
    const float r = NextRandom(random);
    // r has 24 significant bits, so the product is exact in double precision.
    const double sum = std::floor(static_cast<double>(r) * static_cast<double>(n)) + 1.0;
    const auto j = static_cast<std::int16_t>(std::nearbyint(sum));
    std::swap(deck.At(i), deck.At(j));
  }
  return dealNumber;
}

}  // namespace duo::cards
