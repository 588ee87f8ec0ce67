#include "sdl_module/x11_link.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>

namespace duo {
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using GetErrorText = int (*)(Display*, int, char*, int);
using IoErrorHandler = int (*)(Display*);
using IoErrorExitHandler = void (*)(Display*, void*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using SetIoErrorExitHandler = void (*)(Display*, IoErrorExitHandler, void*);
using InternAtom = Atom (*)(Display*, const char*, Bool);
using GetWindowProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                  unsigned long*, unsigned long*, unsigned char**);
using Free = int (*)(void*);
using MoveResizeWindow = int (*)(Display*, Window, int, int, unsigned, unsigned);
using Flush = int (*)(Display*);

struct XWindow {
  Display* display = nullptr;
  Window window = 0;
};

XWindow XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return {};
  }
  return {info.info.x11.display, info.info.x11.window};
}

Display* XDisplayOf(SDL_Window* window) {
  return XWindowOf(window).display;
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

// The first X error, from whichever thread Xlib called the handler on: written once, then told
// ready.
struct FirstError {
  std::atomic<bool> taken{false};
  std::atomic<bool> ready{false};
  Display* display = nullptr;
  unsigned char code = 0;
};
FirstError firstError;

// Called by Xlib as it reads the error, with the display locked: it may make no request, only
// keep what it needs. Returning lets the program go on to its own end.
int KeepFirstError(Display* display, XErrorEvent* error) {
  if (!firstError.taken.exchange(true)) {
    firstError.display = display;
    firstError.code = error->error_code;
    firstError.ready.store(true, std::memory_order_release);
  }
  return 0;
}

}  // namespace

void* XlibFunction(const char* name) {
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) {
    return nullptr;
  }
  void* function = dlsym(library, name);
  dlclose(library);  // SDL keeps it loaded for as long as its video lives
  return function;
}

void WatchForXErrors(SDL_Window* window) {
  auto setHandler = reinterpret_cast<SetErrorHandler>(XlibFunction("XSetErrorHandler"));
  if (XDisplayOf(window) != nullptr && setHandler != nullptr) {
    setHandler(KeepFirstError);  // in place of SDL's, which hands every error on to Xlib's end
  }
}

std::optional<std::string> XErrorThatEnded() {
  if (!firstError.ready.load(std::memory_order_acquire)) {
    return std::nullopt;
  }
  if (firstError.code == BadWindow || firstError.code == BadDrawable) {
    return "the window was destroyed by another program";
  }
  char text[128] = "";
  auto getText = reinterpret_cast<GetErrorText>(XlibFunction("XGetErrorText"));
  if (getText != nullptr) {
    getText(firstError.display, firstError.code, text, sizeof text);
  }
  if (text[0] == '\0') {
    std::snprintf(text, sizeof text, "X error %d", firstError.code);
  }
  return std::string("the display refused a request: ") + text;
}

bool WatchForLostDisplay(SDL_Window* window, bool* lost) {
  Display* display = XDisplayOf(window);
  auto setHandler = reinterpret_cast<SetIoErrorHandler>(XlibFunction("XSetIOErrorHandler"));
  auto setExitHandler =
      reinterpret_cast<SetIoErrorExitHandler>(XlibFunction("XSetIOErrorExitHandler"));
  if (display == nullptr || setHandler == nullptr || setExitHandler == nullptr) {
    return false;
  }
  setExitHandler(display, RecordLoss, lost);
  setHandler(SayNothing);
  return true;
}

// A window manager that follows the common desktop rules names its own window on the root.
bool WithoutWindowManager(SDL_Window* window) {
  Display* display = XDisplayOf(window);
  auto internAtom = reinterpret_cast<InternAtom>(XlibFunction("XInternAtom"));
  auto getProperty = reinterpret_cast<GetWindowProperty>(XlibFunction("XGetWindowProperty"));
  auto release = reinterpret_cast<Free>(XlibFunction("XFree"));
  if (display == nullptr || internAtom == nullptr || getProperty == nullptr || release == nullptr) {
    return false;
  }
  const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* value = nullptr;
  const int status = getProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                 AnyPropertyType, &type, &format, &count, &after, &value);
  if (value != nullptr) {
    release(value);
  }
  return status == Success && count == 0;
}

void PlaceWindow(SDL_Window* window, const SDL_Rect& place) {
  const XWindow x = XWindowOf(window);
  auto moveResize = reinterpret_cast<MoveResizeWindow>(XlibFunction("XMoveResizeWindow"));
  auto flush = reinterpret_cast<Flush>(XlibFunction("XFlush"));
  if (x.display == nullptr || moveResize == nullptr || flush == nullptr) {
    return;
  }
  moveResize(x.display, x.window, place.x, place.y, static_cast<unsigned>(place.w),
             static_cast<unsigned>(place.h));
  flush(x.display);
}

}  // namespace duo
