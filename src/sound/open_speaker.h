#pragma once

// The speaker of the native fronts (terminal, window, plain): the system's audio device through
// the SDL module, opened at the first sound, and silent with the run's settings saying quiet.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/ports.h"
#include "console/settings.h"

namespace duo {

// The speaker on the system's audio device, through the SDL module found at the first of
// `modulePlaces` that holds it; returns at once, the device opening in the background. Where no
// device opens, or the module is missing, the speaker keeps the timing silently and the bell is
// the terminal's. With `settings.quiet`, no tone and no bell sound at all.
std::unique_ptr<Speaker> OpenSpeaker(Clock& clock, Display& display, const Settings& settings,
                                     const std::vector<std::string>& modulePlaces);
// The same with the module at the program's own places.
std::unique_ptr<Speaker> OpenSpeaker(Clock& clock, Display& display, const Settings& settings);
// Every native front's speaker maker: OpenSpeaker on its clock and display at the first sound
// (a DeferredSpeaker), so that a run that sounds nothing starts no device thread and loads no
// module for it; the module at the program's own places unless `modulePlaces` are given.
SpeakerMaker DeviceSpeakerMaker(Clock& clock, Display& display,
                                std::optional<std::vector<std::string>> modulePlaces = {});

}  // namespace duo
