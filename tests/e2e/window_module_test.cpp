// The SDL module's window on an X server of the test's own, loaded in the test's process: a
// request the display refuses (other than one on a destroyed window) ends the window with the
// reason of the first refusal, in Xlib's words, and the connection's descriptor wakes for news.
#if __has_include(<SDL_syswm.h>)
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "sdl_module/module_loader.h"
#include "xvfb_server.h"

// Last: Xlib's macros (None, Bool...) would rename gtest's own.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace duo::e2e {
namespace {

// The X connection and window of the module's window, through the module's own SDL: its only
// window.
struct XWindowOfModule {
  Display* display = nullptr;
  Window window = 0;
};

XWindowOfModule ModuleWindow() {
  void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (sdl == nullptr) {
    return {};
  }
  auto fromId = reinterpret_cast<SDL_Window* (*)(Uint32)>(dlsym(sdl, "SDL_GetWindowFromID"));
  auto wmInfo = reinterpret_cast<SDL_bool (*)(SDL_Window*, SDL_SysWMinfo*)>(
      dlsym(sdl, "SDL_GetWindowWMInfo"));
  XWindowOfModule found;
  for (Uint32 id = 1; id < 16 && found.display == nullptr && fromId != nullptr && wmInfo != nullptr;
       ++id) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* window = fromId(id);
    if (window != nullptr && wmInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
      found = {info.info.x11.display, info.info.x11.window};
    }
  }
  dlclose(sdl);
  return found;
}

// The module's window open on an X server of the test's own.
class WindowModule : public testing::Test {
 protected:
  void SetUp() override {
    const std::string path = DUO_DROP_SDL_MODULE_PATH;
    if (path.empty()) {
      GTEST_SKIP() << "built without the SDL module";
    }
    xvfb_.emplace(1024, 768);
    ASSERT_FALSE(xvfb_->display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", xvfb_->display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    module_ = LoadSdlModule({path});
    ASSERT_NE(module_, nullptr);
    char error[256] = "";
    window_ = module_->openWindow(error, sizeof error);
    ASSERT_NE(window_, nullptr) << error;
    x_ = ModuleWindow();
    ASSERT_NE(x_.display, nullptr);
  }
  void TearDown() override {
    if (window_ != nullptr) {
      module_->closeWindow(window_);
    }
  }

  std::optional<XvfbServer> xvfb_;
  const DuoSdlModule* module_ = nullptr;
  DuoSdlWindow* window_ = nullptr;
  XWindowOfModule x_;
};

// The module keeps the first refusal for the rest of the process (the window is lost for good):
// this case runs once a process, as ctest runs each.
TEST_F(WindowModule, ARefusedRequestEndsTheWindowWithTheFirstRefusalsReason) {
  char reason[256] = "";
  EXPECT_EQ(module_->lost(window_, reason, sizeof reason), 0) << reason;
  // Two refusals of two kinds: the root window is no pixmap, and no atom has the largest id.
  XFreePixmap(x_.display, DefaultRootWindow(x_.display));
  XSync(x_.display, False);
  XGetAtomName(x_.display, ~Atom{0} >> 3);
  XSync(x_.display, False);

  ASSERT_EQ(module_->lost(window_, reason, sizeof reason), 1);
  EXPECT_EQ(std::string(reason),
            "the display refused a request: BadPixmap (invalid Pixmap parameter)");
}

// The game's loop sleeps on the descriptor, not on a timeout: it must wake when the window
// system has news for the window.
TEST_F(WindowModule, TheConnectionsDescriptorWakesForTheWindowSystemsNews) {
  const int fd = module_->connectionFd(window_);
  ASSERT_GE(fd, 0);
  DuoSdlEvent event;
  while (module_->pollEvent(window_, &event) != 0) {
  }
  // Sent from a connection of its own: Xlib reads what has come on a connection as it flushes
  // it, so news sent on the window's own could be taken off its descriptor before the poll.
  Display* other = XOpenDisplay(xvfb_->display().c_str());
  ASSERT_NE(other, nullptr);
  XEvent news{};
  news.xclient.type = ClientMessage;
  news.xclient.window = x_.window;
  news.xclient.message_type = XInternAtom(other, "DUO_DROP_TEST", False);
  news.xclient.format = 32;
  XSendEvent(other, x_.window, False, NoEventMask, &news);
  XFlush(other);
  pollfd wake{fd, POLLIN, 0};
  EXPECT_EQ(poll(&wake, 1, 10000), 1);
  XCloseDisplay(other);
}

}  // namespace
}  // namespace duo::e2e
#endif
