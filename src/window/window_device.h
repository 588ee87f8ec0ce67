#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "raster/scaling.h"
#include "sdl_module/module.h"

namespace duo {

// The window the SDL module opens (sdl_module/module.h), as the window front uses it: its
// picture, its events and its title. Only the module's plain functions are called.
class WindowDevice {
 public:
  // Opens the window; throws std::runtime_error with the module's reason when it cannot.
  explicit WindowDevice(const DuoSdlModule& module);
  ~WindowDevice() { module_.closeWindow(window_); }
  WindowDevice(const WindowDevice&) = delete;
  WindowDevice& operator=(const WindowDevice&) = delete;

  // Shows the picture (raster::kImageBytes of R, G, B, A) where the pixels in `changed` changed,
  // or all of it, black bands included, when `whole`.
  void Show(std::span<const std::uint8_t> rgba, raster::PixelRect changed, bool whole) {
    module_.show(window_, rgba.data(), changed.x, changed.y, changed.width, changed.height,
                 whole ? 1 : 0);
  }
  void ToggleFullScreen() { module_.toggleFullScreen(window_); }
  void SetTitle(const std::string& title) { module_.setTitle(window_, title.c_str()); }
  int ConnectionFd() const { return module_.connectionFd(window_); }
  void LeaveThread() { module_.leaveThread(window_); }
  bool Lost() const { return module_.lost(window_, nullptr, 0) != 0; }
  // Why the window is lost, for the program's message; empty while it is not.
  std::string LossReason() const;
  // The next event waiting, or false when none is.
  bool Poll(DuoSdlEvent& event) { return module_.pollEvent(window_, &event) != 0; }
  // For a video driver with no connection to watch: waits at most `milliseconds` for an event.
  void WaitEvents(int milliseconds) { module_.waitEvents(window_, milliseconds); }

 private:
  const DuoSdlModule& module_;
  DuoSdlWindow* window_;
};

}  // namespace duo
