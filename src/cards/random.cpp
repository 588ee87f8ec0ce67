/*
 * Makes the shuffle's numbers: the time of day is mixed into a 24-bit state, which a linear
 * congruential step then advances for each draw.
 */
#include "cards/random.h"

#include <bit>

namespace duo::cards {

float TimeOfDay(Clock& clock) {
  const duo::TimeOfDay now = clock.TimeOfDayNow();
  // The day's last hundredth gives 8639999, well below 2^24.
  const int hundredths = ((now.hours * 60 + now.minutes) * 60 + now.seconds) * 100 + now.hundredths;
  // Below 2^24 the count is exact as a float, so one float division gives the nearest quotient.
  return static_cast<float>(hundredths) / 100.0f;
}

void SeedRandom(RandomState& random, float timeValue) {
  const auto bytes = std::bit_cast<std::uint64_t>(static_cast<double>(timeValue));
  const auto w2 = static_cast<std::uint32_t>((bytes >> 32) & 0xFFFF);
  const auto w3 = static_cast<std::uint32_t>((bytes >> 48) & 0xFFFF);
  random.bits = (random.bits & 0xFF) | ((w2 ^ w3) << 8);
}

float NextRandom(RandomState& random) {
  constexpr std::uint64_t kMultiplier = 16598013;
  constexpr std::uint64_t kIncrement = 12820163;
  // The 64-bit multiplier widens the product, which would overflow 32 bits. The new state fits a
  // float exactly, so the quotient stays below 1.
  random.bits =
      static_cast<std::uint32_t>((random.bits * kMultiplier + kIncrement) % kRandomModulus);
  return static_cast<float>(random.bits) / static_cast<float>(kRandomModulus);
}

}  // namespace duo::cards
