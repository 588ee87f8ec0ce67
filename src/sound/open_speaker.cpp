#include "sound/open_speaker.h"

#include "sound/silent_speaker.h"

#ifdef DUO_DROP_HAVE_SDL
#include "sound/sdl/sdl_speaker.h"
#endif

namespace duo {

std::unique_ptr<Speaker> OpenSpeaker(Clock& clock, Display& display, bool quiet) {
  if (quiet) {
    return std::make_unique<SilentSpeaker>(clock, nullptr);
  }
#ifdef DUO_DROP_HAVE_SDL
  if (auto speaker = OpenSdlSpeaker(clock)) {
    return speaker;
  }
#endif
  return std::make_unique<SilentSpeaker>(clock, &display);
}

}  // namespace duo
