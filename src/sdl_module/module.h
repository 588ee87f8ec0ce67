#pragma once

#include <cstdint>
#include <string_view>

#include "play/deal_log.h"
#include "sound/audio_device.h"

// The program's SDL code lives in a module of its own, loaded at run time (dlopen) the first
// time it is needed, so that neither SDL nor the many libraries under it cost anything at
// start-up or when the game is played without them. The module is found beside the program
// (the build tree) or at its place in the install tree; see sdl_module/module_loader.h. This
// header, free of SDL, is all that the program and the module share.
//
// The module exports one C function, kSdlModuleEntry, that returns its table of functions for
// the version asked, or null for a version it does not have. A new front or a new function
// goes at the end of the table and raises kSdlModuleVersion, so that a program never uses a
// module of another build.

namespace duo {

struct Options;

inline constexpr std::uint32_t kSdlModuleVersion = 2;
inline constexpr const char* kSdlModuleEntry = "duo_drop_sdl_module";
inline constexpr const char* kSdlModuleFile = "duo-drop-sdl.so";

struct SdlModule {
  std::uint32_t version;  // kSdlModuleVersion
  std::uint32_t size;     // sizeof(SdlModule)

  // Sound, called on the speaker's keeper thread only. Opens the system's audio device with
  // SDL's audio set up, not yet playing, or gives null when there is none; nothing is printed.
  void* (*openAudio)(const AudioFormat& wanted, FillBlock fill, void* context,
                     AudioFormat* obtained);
  void (*playAudio)(void* device);
  // Closes the device and lets SDL's audio go, so that none of its threads wakes the program.
  void (*closeAudio)(void* device);

  // The window front (window/window_front.h): plays the whole program in a window and returns
  // its exit status, every game in the log.
  int (*playInWindow)(const Options& options, DealLog& log, std::string_view refusal);
};

}  // namespace duo

extern "C" {
using DuoDropSdlModuleEntry = const duo::SdlModule* (*)(std::uint32_t version);
}
