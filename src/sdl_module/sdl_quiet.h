#pragma once

#include <signal.h>

namespace duo {

// While one lives, SDL and the libraries under it take no signals but a fault's: threads they
// start block every other signal, so that the program's own handling sees them all. From the first
// one on, their messages go nowhere: SDL's log and ALSA's error messages, each through the
// library's own hook, so that the program's standard error stays the program's, on every thread.
class QuietSdl {
 public:
  QuietSdl();
  ~QuietSdl();
  QuietSdl(const QuietSdl&) = delete;
  QuietSdl& operator=(const QuietSdl&) = delete;

 private:
  sigset_t savedSignals_{};
};

}  // namespace duo
