#include "sdl_module/sdl_quiet.h"

#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>

#include <initializer_list>

namespace duo {

namespace {

void DropLog(void*, int, SDL_LogPriority, const char*) {}

// ALSA's error handler, as its header has it.
void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

// ALSA prints its errors (a missing card, a configuration it cannot parse) on standard error
// unless given a handler. It comes with SDL, when SDL has it: the program does not link it, so
// the handler is set only where it is already loaded.
void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (alsa == nullptr) {
    return;
  }
  if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(DropAlsaError);
  }
  dlclose(alsa);
}

}  // namespace

QuietSdl::QuietSdl() {
  SDL_LogSetOutputFunction(DropLog, nullptr);
  QuietAlsa();
  // A fault is never blocked: the program's handler must see it to give the terminal back. The
  // module shares no header with the program, hence the program's list of them again here.
  sigset_t all;
  sigfillset(&all);
  for (int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS}) {
    sigdelset(&all, fault);
  }
  pthread_sigmask(SIG_BLOCK, &all, &savedSignals_);
}

QuietSdl::~QuietSdl() {
  pthread_sigmask(SIG_SETMASK, &savedSignals_, nullptr);
}

}  // namespace duo
