// The SDL module's one exported function: its table for the program.
#include "sdl_module/module.h"
#include "sound/sdl/sdl_audio.h"
#include "window/window_front.h"

// Hands out a constant table that stays valid as long as the module is loaded, so the caller frees
// nothing; any version but exactly kSdlModuleVersion, older or newer, gets null.
extern "C" __attribute__((visibility("default"))) const duo::SdlModule* duo_drop_sdl_module(
    std::uint32_t version) {
  static constexpr duo::SdlModule kModule{
      .version = duo::kSdlModuleVersion,
      .size = sizeof(duo::SdlModule),
      .openAudio = duo::OpenSdlAudio,
      .playAudio = duo::PlaySdlAudio,
      .closeAudio = duo::CloseSdlAudio,
      .playInWindow = duo::PlayInWindow,
  };
  return version == duo::kSdlModuleVersion ? &kModule : nullptr;
}
