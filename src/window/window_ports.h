#pragma once

#include <cstdint>

#include "console/ports.h"
#include "play/deal_log.h"
#include "window/window_loop.h"

namespace duo {

// The Console's ports on the window; all of them wait and draw through the one loop.

class WindowDisplay : public Display {
 public:
  explicit WindowDisplay(WindowLoop& loop) : loop_(loop) {}
  void Show(const Screen& screen) override { loop_.Show(screen); }
  void ShowDealNumber(std::uint32_t deal) override { loop_.SetTitle(DealTitle(deal)); }
  // A window has no bell of its own; with no audio device the bell is silent.
  void Bell() override {}

 private:
  WindowLoop& loop_;
};

class WindowKeyboard : public Keyboard {
 public:
  explicit WindowKeyboard(WindowLoop& loop) : loop_(loop) {}
  Key NextKey() override { return loop_.NextKey(); }
  void DropTypedKeys() override { loop_.DropTypedKeys(); }

 private:
  WindowLoop& loop_;
};

class WindowClock : public Clock {
 public:
  explicit WindowClock(WindowLoop& loop) : loop_(loop) {}
  double Now() override { return WindowLoop::Now(); }
  void WaitUntil(double t) override { loop_.WaitUntil(t); }
  TimeOfDay TimeOfDayNow() override;

 private:
  WindowLoop& loop_;
};

}  // namespace duo
