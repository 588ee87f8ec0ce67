#pragma once

#include <string>

namespace duo {

// A sign character (blank or "-"), the digits, one trailing blank; at most seven significant
// digits, the last one rounded half up, trailing zeros dropped.
std::string FormatNumber(float number);

}  // namespace duo
