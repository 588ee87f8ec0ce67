#pragma once

#include <string_view>

namespace duo {

// Writes all of `bytes` to the terminal at `fd` at once, past interruptions by signals; gives up
// quietly on a terminal that has gone. `fd` is curses' own descriptor, so that an ending signal
// that diverts it also ends a write blocked on a terminal that takes nothing.
void WriteToTerminal(int fd, std::string_view bytes);

}  // namespace duo
