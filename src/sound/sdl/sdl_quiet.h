#pragma once

#include <signal.h>

namespace duo {

// While one lives, SDL and the libraries under it (the sound server's client, ALSA) neither
// print nor take signals: their log and stderr go nowhere, and threads they start block every
// signal, so that the program's own handling sees them all.
class QuietSdl {
 public:
  QuietSdl();
  ~QuietSdl();
  QuietSdl(const QuietSdl&) = delete;
  QuietSdl& operator=(const QuietSdl&) = delete;

 private:
  int savedStderr_ = -1;
  sigset_t savedSignals_{};
};

}  // namespace duo
