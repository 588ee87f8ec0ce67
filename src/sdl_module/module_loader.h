#pragma once

// The program's side of the SDL module (sdl_module/module.h): where it is, and loading it. The
// module's own code (the other files of this folder) is never linked into the program.

#include <string>
#include <string_view>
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

// The file the build writes beside the program: the program's build id, in hex.
inline constexpr const char* kBuildMarkFile = "duo-drop.build-id";

// True when `directory` is the build tree of the program whose build id is `buildId`: the build's
// mark there, a trusted file (sdl_module/trusted_file.h), holds that id. Read at run time, so
// that no build path is compiled into the program and two builds of the same source in
// different folders give the same bytes; only the build and the tree's owner can write the mark.
bool IsBuildDirectory(const std::string& directory, std::string_view buildId);

// The running program's build id in hex (its GNU build-id note), or empty when it has none.
std::string ProgramBuildId();

// The SDL module of this build from the first place that holds one, or null when none does.
// Only a trusted file is loaded (sdl_module/trusted_file.h): anything else is no module, and
// `refusal`, when given, says why the first place that held something was refused, or that no
// place held one. Loaded once and never let go (its libraries keep threads); safe from any
// thread.
const DuoSdlModule* LoadSdlModule(const std::vector<std::string>& places,
                                  std::string* refusal = nullptr);

}  // namespace duo
