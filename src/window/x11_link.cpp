#include "window/x11_link.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace duo {
namespace {

using IoErrorHandler = int (*)(Display*);
using IoErrorExitHandler = void (*)(Display*, void*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using SetIoErrorExitHandler = void (*)(Display*, IoErrorExitHandler, void*);

void* Xlib(const char* name) {
  // RTLD_NOLOAD gives a handle only if the library is already in the process, so this lookup never
  // loads libX11 itself.
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) {
    return nullptr;
  }
  void* function = dlsym(library, name);
  dlclose(library);  // SDL keeps it loaded for as long as its video lives
  return function;
}

Display* XDisplayOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  return info.info.x11.display;
}

// The message is the program's own, written where it ends.
int SayNothing(Display*) {
  return 0;
}

// Returning is what lets the program go on: Xlib then takes the connection as dead and its
// calls return at once.
void RecordLoss(Display*, void* lost) {
  *static_cast<bool*>(lost) = true;
}

}  // namespace

bool WatchForLostDisplay(SDL_Window* window, bool* lost) {
  Display* display = XDisplayOf(window);
  auto setHandler = reinterpret_cast<SetIoErrorHandler>(Xlib("XSetIOErrorHandler"));
  auto setExitHandler = reinterpret_cast<SetIoErrorExitHandler>(Xlib("XSetIOErrorExitHandler"));
  if (display == nullptr || setHandler == nullptr || setExitHandler == nullptr) {
    return false;
  }
  // Xlib keeps this pointer and RecordLoss writes through it when the connection fails, so the
  // flag must outlive the connection. This handler belongs to one display, while the one set next
  // serves the whole process.
  setExitHandler(display, RecordLoss, lost);
  setHandler(SayNothing);
  return true;
}

}  // namespace duo
