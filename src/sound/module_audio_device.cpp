/*
 * Forwards audio device calls to the SDL module's function table and keeps the opaque handle that
 * a successful open returns until the close.
 */
#include "sound/module_audio_device.h"

#include "sdl_module/module_loader.h"

namespace duo {

bool ModuleAudioDevice::Open(const AudioFormat& wanted, FillBlock fill, void* context,
                             AudioFormat& obtained) {
  // A failed load leaves this null, so the next open tries again, while a table once loaded is
  // kept across closes.
  if (module_ == nullptr) {
    module_ = LoadSdlModule(places_);
  }
  if (module_ == nullptr) {
    return false;
  }
  const DuoSdlAudioFormat asked{wanted.rate, wanted.blockFrames};
  DuoSdlAudioFormat given{};
  device_ = module_->openAudio(&asked, fill, context, &given);
  if (device_ == nullptr) {
    return false;
  }
  obtained = {given.rate, given.blockFrames};
  return true;
}

void ModuleAudioDevice::Play() {
  module_->playAudio(device_);
}

void ModuleAudioDevice::Close() {
  if (device_ != nullptr) {
    module_->closeAudio(device_);
    device_ = nullptr;
  }
}

}  // namespace duo
