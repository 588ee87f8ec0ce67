#pragma once

#include <string>
#include <vector>

#include "sdl_module/module.h"

namespace duo {

// Where the SDL module may be: beside the program (the build tree), at the install tree's place
// for it relative to the program, and at the place it was installed to.
std::vector<std::string> SdlModulePlaces();

// The SDL module of this build from the first place that holds one, or null when none does.
// Loaded once and never let go (its libraries keep threads); safe from any thread.
const SdlModule* LoadSdlModule(const std::vector<std::string>& places);

}  // namespace duo
