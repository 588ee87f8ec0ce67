#pragma once

#include <cstdint>

#include "console/ports.h"

// The card procedures live in their own namespace: the function TimeOfDay would otherwise hide
// the port's TimeOfDay record.
namespace duo::cards {

inline constexpr std::uint32_t kRandomModulus = 1u << 24;
inline constexpr std::uint32_t kRandomStart = 0x050000;

// The shuffle's random source. It lives for the whole run: a new game's seeding replaces only
// bits 8-23, so the low byte left by one shuffle goes into the next.
struct RandomState {
  std::uint32_t bits = kRandomStart;  // 24 bits
};

// Seconds since midnight to hundredths, as single precision.
float TimeOfDay(Clock& clock);
// Replaces bits 8-23 of the state by the exclusive or of the two upper 16-bit words of the
// time value widened to a double.
void SeedRandom(RandomState& random, float timeValue);
// Steps the state and returns it as a fraction in [0, 1).
float NextRandom(RandomState& random);

}  // namespace duo::cards
