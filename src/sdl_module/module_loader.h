#pragma once

// The program's side of the SDL module (sdl_module/module.h): where it is, and loading it. The
// module's own code (the other files of this folder) is never linked into the program.

#include <string>
#include <vector>

#include "sdl_module/module.h"

namespace duo {

inline constexpr const char* kSdlModuleFile = DUO_SDL_MODULE_FILE;

// Where the SDL module may be: beside the program when the program runs where it was built (the
// build tree), never beside an installed one; at the install tree's place for it relative to
// the program; and at the place it was installed to.
std::vector<std::string> SdlModulePlaces();
// The same for a program in `programDirectory`, which is its build tree or not.
std::vector<std::string> SdlModulePlaces(const std::string& programDirectory, bool inBuildTree);

// True when `directory` is a CMake build directory: its CMakeCache.txt names it as its own. Read
// at run time, so that no build path is compiled into the program and two builds of the same
// source in different folders give the same bytes.
bool IsBuildDirectory(const std::string& directory);

// The SDL module of this build from the first place that holds one, or null when none does.
// Loaded once and never let go (its libraries keep threads); safe from any thread.
const DuoSdlModule* LoadSdlModule(const std::vector<std::string>& places);

}  // namespace duo
