#pragma once

#include "console/console.h"
#include "console/ports.h"

namespace duo {

// The whole run: title screen, instructions on request, games for as long as the player wants,
// then the exit. Returns the exit status.
int RunProgram(Console& console, Clock& clock);

}  // namespace duo
