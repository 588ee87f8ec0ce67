#pragma once

#include "sdl_module/module.h"

namespace duo {

// The system's audio device through SDL, for the module's table (sdl_module/module.h).
void* OpenSdlAudio(const DuoSdlAudioFormat* wanted, DuoSdlFillBlock fill, void* context,
                   DuoSdlAudioFormat* obtained);
void PlaySdlAudio(void* device);
void CloseSdlAudio(void* device);

}  // namespace duo
