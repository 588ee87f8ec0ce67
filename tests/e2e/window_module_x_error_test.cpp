// The SDL module's window on an X server of the test's own, loaded in the test's process: a
// request the display refuses (other than one on a destroyed window) ends the window with the
// reason of the first refusal, in Xlib's words.
#if __has_include(<SDL_syswm.h>)
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "sdl_module/module_loader.h"
#include "xvfb_server.h"

// Last: Xlib's macros (None, Bool...) would rename gtest's own.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace duo::e2e {
namespace {

// The X connection of the module's window, through the module's own SDL: its only window.
Display* ModuleWindowDisplay() {
  void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (sdl == nullptr) {
    return nullptr;
  }
  auto fromId = reinterpret_cast<SDL_Window* (*)(Uint32)>(dlsym(sdl, "SDL_GetWindowFromID"));
  auto wmInfo = reinterpret_cast<SDL_bool (*)(SDL_Window*, SDL_SysWMinfo*)>(
      dlsym(sdl, "SDL_GetWindowWMInfo"));
  Display* display = nullptr;
  for (Uint32 id = 1; id < 16 && display == nullptr && fromId != nullptr && wmInfo != nullptr;
       ++id) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* window = fromId(id);
    if (window != nullptr && wmInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
      display = info.info.x11.display;
    }
  }
  dlclose(sdl);
  return display;
}

TEST(WindowModule, ARefusedRequestEndsTheWindowWithTheFirstRefusalsReason) {
  const std::string path = DUO_DROP_SDL_MODULE_PATH;
  if (path.empty()) {
    GTEST_SKIP() << "built without the SDL module";
  }
  XvfbServer xvfb(1024, 768);
  ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
  setenv("DISPLAY", xvfb.display().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  const DuoSdlModule* module = LoadSdlModule({path});
  ASSERT_NE(module, nullptr);
  char error[256] = "";
  DuoSdlWindow* window = module->openWindow(error, sizeof error);
  ASSERT_NE(window, nullptr) << error;
  char reason[256] = "";
  EXPECT_EQ(module->lost(window, reason, sizeof reason), 0) << reason;

  Display* display = ModuleWindowDisplay();
  ASSERT_NE(display, nullptr);
  // Two refusals of two kinds: the root window is no pixmap, and no atom has the largest id.
  XFreePixmap(display, DefaultRootWindow(display));
  XSync(display, False);
  XGetAtomName(display, ~Atom{0} >> 3);
  XSync(display, False);

  ASSERT_EQ(module->lost(window, reason, sizeof reason), 1);
  EXPECT_EQ(std::string(reason),
            "the display refused a request: BadPixmap (invalid Pixmap parameter)");
  module->closeWindow(window);
}

}  // namespace
}  // namespace duo::e2e
#endif
