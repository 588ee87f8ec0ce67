#pragma once

#include <string_view>

namespace duo {

// Writes all of `bytes` to the terminal (standard output) at once, past interruptions by signals;
// gives up quietly on a terminal that has gone.
void WriteToTerminal(std::string_view bytes);

}  // namespace duo
