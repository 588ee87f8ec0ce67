#pragma once

#include <memory>

#include "console/ports.h"

namespace duo {

// The speaker on the system's audio device through SDL, or null when SDL cannot start its audio
// or no device opens. Whatever the audio library prints meanwhile is kept off the terminal.
std::unique_ptr<Speaker> OpenSdlSpeaker(Clock& clock);

}  // namespace duo
