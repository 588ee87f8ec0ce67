#pragma once

#include <string>

namespace duo {

// The current terminal's sequence that leaves the alternate screen, shows the cursor and resets
// the colours and attributes; what a crash writes before the program dies. Needs the terminal to
// have been set up.
std::string TerminalResetSequence();

}  // namespace duo
