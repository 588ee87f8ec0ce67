/*
 * Drops SDL's log, blocks signals on the calling thread and points stderr at /dev/null, then puts
 * the saved stderr and mask back on destruction; the log function stays replaced.
 */
#include "sound/sdl/sdl_quiet.h"

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace duo {

namespace {

void DropLog(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

QuietSdl::QuietSdl() {
  SDL_LogSetOutputFunction(DropLog, nullptr);
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &savedSignals_);
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // Otherwise savedStderr_ stays -1 and the destructor leaves stderr alone.
  if (null >= 0) {
    savedStderr_ = dup(STDERR_FILENO);
    dup2(null, STDERR_FILENO);
    close(null);
  }
}

QuietSdl::~QuietSdl() {
  if (savedStderr_ >= 0) {
    dup2(savedStderr_, STDERR_FILENO);
    close(savedStderr_);
  }
  pthread_sigmask(SIG_SETMASK, &savedSignals_, nullptr);
}

}  // namespace duo
