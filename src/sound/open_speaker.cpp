#include "sound/open_speaker.h"

#include <system_error>

#include "sdl_module/module_loader.h"
#include "sound/deferred_speaker.h"
#include "sound/device_speaker.h"
#include "sound/module_audio_device.h"
#include "sound/silent_speaker.h"

namespace duo {

std::unique_ptr<Speaker> OpenSpeaker(Clock& clock, Display& display, bool quiet,
                                     const std::vector<std::string>& modulePlaces) {
  if (quiet) {
    return std::make_unique<SilentSpeaker>(clock, nullptr);
  }
  try {
    return std::make_unique<DeviceSpeaker>(clock, &display,
                                           std::make_unique<ModuleAudioDevice>(modulePlaces));
  } catch (const std::system_error&) {
    // No thread for the device: no sound.
    return std::make_unique<SilentSpeaker>(clock, &display);
  }
}

std::unique_ptr<Speaker> OpenSpeaker(Clock& clock, Display& display, bool quiet) {
  return OpenSpeaker(clock, display, quiet, SdlModulePlaces());
}

std::unique_ptr<Speaker> OpenSpeakerAtFirstSound(Clock& clock, Display& display, bool quiet) {
  return std::make_unique<DeferredSpeaker>(
      [&clock, &display, quiet] { return OpenSpeaker(clock, display, quiet); });
}

}  // namespace duo
