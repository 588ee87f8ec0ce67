#pragma once

// The run's settings that change how the game sounds or how fast it goes, made once from the
// options by the session (session/session.h) and handed by it to the Console and to the front's
// speaker maker, so that no front reads such an option itself. A new setting of that kind is a
// field here, its line in the option table and its value in the session's SettingsOf.

#include <functional>
#include <memory>

#include "console/ports.h"

namespace duo {

struct Settings {
  bool quiet = false;  // no tones and no bell; the timing stays
  // Length of one clock tick, the unit of tone durations.
  double tickSeconds = 1.0 / 18.2;
  // How long one Beep holds the program, so that beeps in a row are heard apart.
  double beepSeconds = 0.25;
  // How long the bell rings on a speaker that renders its own samples: shorter than the hold,
  // or beeps in a row would join into one.
  double bellSeconds = 0.2;
};

// Makes the run's speaker for its settings; the session calls it once, before the run begins.
using SpeakerMaker = std::function<std::unique_ptr<Speaker>(const Settings& settings)>;

}  // namespace duo
