#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <string>

#include "console/ports.h"
#include "raster/canvas.h"
#include "sdl_module/module.h"
#include "window/window_device.h"

namespace duo {

// The window front's one place of waiting. Every wait (for a key, for a time) sleeps in ppoll on
// the window system's connection and the signal pipe, and on waking takes in the window's events:
// keys are queued, a closed window or an ending signal ends the session, and what must be seen is
// drawn and presented. Nothing is drawn unless a cell or the cursor changed, or the window must be
// shown again.
class WindowLoop {
 public:
  explicit WindowLoop(WindowDevice& window);

  void Show(const Screen& screen);
  void SetTitle(const std::string& title) { window_.SetTitle(title); }
  // Blocks until a key is typed. Throws SessionEnd when the window closes (status 0) or a
  // signal ends the program (128 + the signal).
  Key NextKey();
  void DropTypedKeys();
  // Sleeps until Now() >= t; throws as NextKey.
  void WaitUntil(double t);
  static double Now();

 private:
  static constexpr double kForever = std::numeric_limits<double>::infinity();

  // Returns at the deadline or (forKey) when a key is queued.
  void Wait(double deadline, bool forKey);
  void Respond();
  bool Pump();
  void Handle(const DuoSdlEvent& event);
  void HandleText(const char* text);
  void Refresh();
  void Sleep(double until);
  bool CursorLit(double now) const;
  double NextBlink(double now) const;

  WindowDevice& window_;
  int connectionFd_;
  raster::Canvas canvas_;
  Screen screen_;
  bool presentNeeded_ = true;
  bool closed_ = false;
  bool toggleWanted_ = false;  // F11 or Alt+Enter typed an odd number of times
  std::deque<Key> keys_;
  double blinkStart_;
};

}  // namespace duo
