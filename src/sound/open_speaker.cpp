#include "sound/open_speaker.h"

#include "sound/silent_speaker.h"

namespace duo {

std::unique_ptr<Speaker> OpenSpeaker(Clock& clock, Display& display, bool quiet) {
  return std::make_unique<SilentSpeaker>(clock, quiet ? nullptr : &display);
}

}  // namespace duo
