#pragma once

#include "sound/audio_device.h"

namespace duo {

// The system's audio device through SDL, for the SDL module's table (sdl_module/module.h).
void* OpenSdlAudio(const AudioFormat& wanted, FillBlock fill, void* context, AudioFormat* obtained);
void PlaySdlAudio(void* device);
void CloseSdlAudio(void* device);

}  // namespace duo
