#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/ports.h"

namespace duo {

// The speaker on the system's audio device, through the SDL module found at the first of
// `modulePlaces` that holds it; returns at once, the device opening in the background. Where no
// device opens, or the module is missing, the speaker keeps the timing silently and the bell is
// the terminal's. With `quiet`, no tone and no bell sound at all.
std::unique_ptr<Speaker> OpenSpeaker(Clock& clock, Display& display, bool quiet,
                                     const std::vector<std::string>& modulePlaces);
// The same with the module at the program's own places.
std::unique_ptr<Speaker> OpenSpeaker(Clock& clock, Display& display, bool quiet);
// OpenSpeaker at the first sound (a DeferredSpeaker), so that a run that sounds nothing starts no
// device thread and loads no module for it.
std::unique_ptr<Speaker> OpenSpeakerAtFirstSound(Clock& clock, Display& display, bool quiet);

}  // namespace duo
