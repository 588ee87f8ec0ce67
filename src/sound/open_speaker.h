#pragma once

#include <memory>

#include "console/ports.h"

namespace duo {

// The audio device's speaker where one opens, the silent one with the same timing otherwise.
// Call before the terminal is taken over, so that nothing the audio library prints reaches the
// game's screen. With `quiet`, no tone and no bell sound at all.
std::unique_ptr<Speaker> OpenSpeaker(Clock& clock, Display& display, bool quiet);

}  // namespace duo
