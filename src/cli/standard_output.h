#pragma once

// The program's own output on stdout (the usage, the version, the deal lines at the exit).

#include <string_view>

namespace duo {

// Writes `text` to stdout and flushes it. When that fails (a full disk, a closed stdout), says so
// in one line on stderr and returns false, for the program to end with status 1.
bool WriteStandardOutput(std::string_view text);

}  // namespace duo
