#pragma once

#include <string>
#include <vector>

#include "sdl_module/module.h"
#include "sound/audio_device.h"

namespace duo {

// The audio device of the SDL module, which is loaded at the first open.
class ModuleAudioDevice : public AudioDevice {
 public:
  explicit ModuleAudioDevice(std::vector<std::string> places) : places_(std::move(places)) {}
  bool Open(const AudioFormat& wanted, FillBlock fill, void* context,
            AudioFormat& obtained) override;
  void Play() override;
  void Close() override;

 private:
  std::vector<std::string> places_;
  const DuoSdlModule* module_ = nullptr;
  void* device_ = nullptr;
};

}  // namespace duo
