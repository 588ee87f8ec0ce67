// The SDL module's window where there is no window system to show it, and on SDL's offscreen
// driver: the reason it cannot open whole; nothing of X11's set on another driver, and a wait
// for events that waits where the driver gives the game's loop no descriptor to sleep on.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "sdl_module/module_loader.h"

namespace duo {
namespace {

// Sets an environment variable (or unsets it, for nullopt) for the test's time.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

const DuoSdlModule* Module() {
  const std::string path = DUO_DROP_SDL_MODULE_PATH;
  return path.empty() ? nullptr : LoadSdlModule({path});
}

TEST(SdlModuleWindow, TheReasonItCannotOpenIsGivenWholeWhereItFits) {
  const DuoSdlModule* module = Module();
  if (module == nullptr) {
    GTEST_SKIP() << "built without the SDL module";
  }
  ScopedVariable display("DISPLAY", std::nullopt);
  ScopedVariable wayland("WAYLAND_DISPLAY", std::nullopt);
  ScopedVariable driver("SDL_VIDEODRIVER", std::nullopt);
  std::vector<char> roomy(1024, 'x');
  ASSERT_EQ(module->openWindow(roomy.data(), roomy.size()), nullptr);
  const std::string reason = roomy.data();
  ASSERT_FALSE(reason.empty());
  for (std::size_t size : {reason.size() + 1, reason.size()}) {
    std::vector<char> exact(size, 'x');
    ASSERT_EQ(module->openWindow(exact.data(), exact.size()), nullptr);
    EXPECT_EQ(std::string(exact.data()), reason.substr(0, size - 1)) << size;
  }
}

TEST(SdlModuleWindow, OnADriverWithoutX11NoX11HintAndTheWaitWaits) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the offscreen driver's GL libraries keep what they set up, and are unloaded "
                  "before the leak check could name them";
#endif
  const DuoSdlModule* module = Module();
  if (module == nullptr) {
    GTEST_SKIP() << "built without the SDL module";
  }
  ScopedVariable driver("SDL_VIDEODRIVER", "offscreen");
  char error[256] = "";
  DuoSdlWindow* window = module->openWindow(error, sizeof error);
  if (window == nullptr) {
    GTEST_SKIP() << "SDL's offscreen driver opens no window here: " << error;
  }
  // The module's own SDL, loaded with it.
  void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(sdl, nullptr);
  auto getHint = reinterpret_cast<const char* (*)(const char*)>(dlsym(sdl, "SDL_GetHint"));
  ASSERT_NE(getHint, nullptr);
  EXPECT_EQ(getHint("SDL_FRAMEBUFFER_ACCELERATION"), nullptr);
  // No descriptor: the loop waits here between its frames, or it would spin a core.
  EXPECT_EQ(module->connectionFd(window), -1);
  DuoSdlEvent event;
  while (module->pollEvent(window, &event) != 0) {
  }
  const auto start = std::chrono::steady_clock::now();
  module->waitEvents(window, 300);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
  module->closeWindow(window);
  dlclose(sdl);
}

}  // namespace
}  // namespace duo
