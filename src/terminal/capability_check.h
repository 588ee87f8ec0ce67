#pragma once

// Whether a terminfo string capability can be filled with the numbers the program gives it.
// tiparm reads each parameter a capability asks for as the capability says: one printed with %s
// or measured with %l is read as a string, and a number given there crashes the program; one
// past those given is read from nowhere. Such a capability is taken as missing.

#include <string_view>

namespace duo {

// The most parameters the program gives a capability (cup's row and column).
inline constexpr int kGivenParameters = 2;

// True when every parameter `capability` uses is one of the first `given` and none is taken as a
// string.
bool TakesOnlyNumbers(std::string_view capability, int given = kGivenParameters);

}  // namespace duo
