#include "sdl_module/quiet_libraries.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>

namespace duo {
namespace {

void DropSdlLog(void*, int, SDL_LogPriority, const char*) {}

void DropWaylandLog(const char*, va_list) {}

}  // namespace

void QuietWindowLibraries() {
  SDL_LogSetOutputFunction(DropSdlLog, nullptr);
  // Loaded here if SDL has not loaded it yet, and kept: SDL loads the same library.
  void* wayland = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (wayland == nullptr) {
    return;
  }
  using SetHandler = void (*)(void (*)(const char*, va_list));
  if (auto set = reinterpret_cast<SetHandler>(dlsym(wayland, "wl_log_set_handler_client"))) {
    set(DropWaylandLog);
  }
}

}  // namespace duo
