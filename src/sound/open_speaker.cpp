/*
 * Picks the speaker for a run: silent under quiet settings, otherwise one on the module's audio
 * device, with a silent one as the fallback when its construction throws a system error. The maker
 * only packs up this choice for a deferred speaker to make later.
 */
#include "sound/open_speaker.h"

#include <system_error>
#include <utility>

#include "sdl_module/module_loader.h"
#include "sound/deferred_speaker.h"
#include "sound/device_speaker.h"
#include "sound/module_audio_device.h"
#include "sound/silent_speaker.h"

namespace duo {

std::unique_ptr<Speaker> OpenSpeaker(Clock& clock, Display& display, const Settings& settings,
                                     const std::vector<std::string>& modulePlaces) {
  if (settings.quiet) {
    // A null display takes away the bell as well as the tones.
    return std::make_unique<SilentSpeaker>(clock, nullptr);
  }
  DeviceSpeaker::Timing timing;
  timing.bellSeconds = settings.bellSeconds;
  try {
    return std::make_unique<DeviceSpeaker>(
        clock, &display, std::make_unique<ModuleAudioDevice>(modulePlaces), timing);
  } catch (const std::system_error&) {
    // No thread for the device: no sound.
    return std::make_unique<SilentSpeaker>(clock, &display);
  }
}

std::unique_ptr<Speaker> OpenSpeaker(Clock& clock, Display& display, const Settings& settings) {
  return OpenSpeaker(clock, display, settings, SdlModulePlaces());
}

SpeakerMaker DeviceSpeakerMaker(Clock& clock, Display& display,
                                std::optional<std::vector<std::string>> modulePlaces) {
  // Clock and display are held by reference and must outlive the maker and its speakers; settings
  // and places are copied, since the inner lambda runs later.
  return [&clock, &display, places = std::move(modulePlaces)](const Settings& settings) {
    return std::make_unique<DeferredSpeaker>([&clock, &display, settings, places] {
      if (places) {
        return OpenSpeaker(clock, display, settings, *places);
      }
      return OpenSpeaker(clock, display, settings);
    });
  };
}

}  // namespace duo
