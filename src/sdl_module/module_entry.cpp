// The SDL module's one exported function: its table for the program (sdl_module/module.h).
#include "sdl_module/module.h"
#include "sdl_module/sdl_audio.h"
#include "sdl_module/sdl_video.h"

// C linkage keeps the name unmangled, so dlsym finds it as DUO_SDL_MODULE_ENTRY; default
// visibility exports it even where the build hides symbols.
extern "C" __attribute__((visibility("default"))) const DuoSdlModule* duo_drop_sdl_module(
    uint32_t version) {
  // Static, so the pointer handed out outlives the call; it holds while the library stays loaded.
  static constexpr DuoSdlModule kModule{
      .version = DUO_SDL_MODULE_VERSION,
      .size = sizeof(DuoSdlModule),
      .openAudio = duo::OpenSdlAudio,
      .playAudio = duo::PlaySdlAudio,
      .closeAudio = duo::CloseSdlAudio,
      .openWindow = duo::OpenSdlWindow,
      .closeWindow = duo::CloseSdlWindow,
      .leaveThread = duo::LeaveSdlWindowThread,
      .connectionFd = duo::SdlWindowConnectionFd,
      .pollEvent = duo::PollSdlWindowEvent,
      .waitEvents = duo::WaitSdlWindowEvents,
      .show = duo::ShowOnSdlWindow,
      .toggleFullScreen = duo::ToggleSdlWindowFullScreen,
      .setTitle = duo::SetSdlWindowTitle,
      .lost = duo::SdlWindowLost,
  };
  // Only an exact match will do: asked for 3 or 5, version 4 gives null.
  return version == DUO_SDL_MODULE_VERSION ? &kModule : nullptr;
}
