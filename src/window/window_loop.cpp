#include "window/window_loop.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "raster/raster.h"
#include "session/exit_status.h"
#include "system/signals.h"
#include "system/system_time.h"

namespace duo {
namespace {

// Without a connection to watch (a video driver that shows none), SDL's own wait is used in
// slices this long, so that signals are still seen.
constexpr double kSliceSeconds = 0.05;

}  // namespace

WindowLoop::WindowLoop(WindowDevice& window)
    : window_(window), connectionFd_(window.ConnectionFd()), blinkStart_(Now()) {}

double WindowLoop::Now() {
  return SteadySeconds();
}

void WindowLoop::Show(const Screen& screen) {
  screen_ = screen;
  Refresh();
}

Key WindowLoop::NextKey() {
  Wait(kForever, true);
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void WindowLoop::DropTypedKeys() {
  Pump();  // the keys the window system has already delivered count as typed too
  keys_.clear();
}

void WindowLoop::WaitUntil(double t) {
  Wait(t, false);
}

// The order matters: drawing talks to the window system, which may read its events into the
// client library's queue, so the events are taken after drawing and the connection is slept on
// only once a pass has found none.
void WindowLoop::Wait(double deadline, bool forKey) {
  for (;;) {
    Respond();
    Refresh();
    if (Pump()) {
      continue;
    }
    if (window_.Lost()) {
      throw std::runtime_error(window_.LossReason());
    }
    if (closed_) {
      throw SessionEnd{kSuccessStatus};
    }
    // Only once the events waiting are in: a close comes first, and toggles typed in a burst
    // count as the one switch they add up to.
    if (toggleWanted_) {
      toggleWanted_ = false;
      window_.ToggleFullScreen();
      presentNeeded_ = true;
      continue;
    }
    if (forKey && !keys_.empty()) {
      return;
    }
    const double now = Now();
    if (now >= deadline) {
      return;
    }
    const double until = screen_.cursorVisible ? std::min(deadline, NextBlink(now)) : deadline;
    Sleep(until);
  }
}

void WindowLoop::Sleep(double until) {
  const double left = std::max(until - Now(), 0.0);
  timespec timeout{};
  const timespec* limit = nullptr;  // no deadline: until something comes
  if (connectionFd_ < 0) {
    const int slice = static_cast<int>(std::ceil(std::min(left, kSliceSeconds) * 1000));
    window_.WaitEvents(slice);
    limit = &timeout;  // SDL has waited: only a look at the descriptors is left
  } else if (std::isfinite(left)) {
    timeout = RelativeTimeout(left);
    limit = &timeout;
  }
  std::array<pollfd, 2> watched = {pollfd{SignalWakeFd(), POLLIN, 0},
                                   pollfd{connectionFd_, POLLIN, 0}};
  if (ppoll(watched.data(), watched.size(), limit, nullptr) > 0 && watched[0].revents != 0) {
    DrainSignalWake();
  }
}

void WindowLoop::Respond() {
  const SignalNews news = TakeSignalNews();
  if (news.ending != 0) {
    throw SessionEnd{SignalStatus(news.ending)};
  }
  if (news.suspend) {
    StopForShell();
  }
}

bool WindowLoop::Pump() {
  DuoSdlEvent event;
  bool any = false;
  while (window_.Poll(event)) {
    Handle(event);
    any = true;
  }
  return any;
}

void WindowLoop::Handle(const DuoSdlEvent& event) {
  switch (event.kind) {
    case DUO_SDL_EVENT_CLOSE:
      closed_ = true;
      break;
    case DUO_SDL_EVENT_REDRAW:
      presentNeeded_ = true;
      break;
    case DUO_SDL_EVENT_FULL_SCREEN:
      toggleWanted_ = !toggleWanted_;
      break;
    case DUO_SDL_EVENT_ENTER:
      keys_.push_back({Key::Kind::Enter});
      break;
    case DUO_SDL_EVENT_BACKSPACE:
      keys_.push_back({Key::Kind::Backspace});
      break;
    case DUO_SDL_EVENT_TEXT:
      HandleText(event.text);
      break;
    default:
      break;
  }
}

// Characters come as text, so that the keyboard layout decides what a key types. Only
// printable ASCII types; the bytes of any other character are skipped.
void WindowLoop::HandleText(const char* text) {
  for (const char* at = text; *at != '\0'; ++at) {
    const auto byte = static_cast<unsigned char>(*at);
    if (byte >= 0x20 && byte < 0x7F) {
      keys_.push_back({Key::Kind::Character, *at});
    }
  }
}

void WindowLoop::Refresh() {
  const raster::Canvas::Rows rows = canvas_.Draw(screen_, CursorLit(Now()));
  const raster::PixelRect changed =
      rows.Empty()
          ? raster::PixelRect{}
          : raster::PixelRect{rows.left, rows.first, rows.right - rows.left, rows.end - rows.first};
  if (!changed.Empty() || presentNeeded_) {
    window_.Show(canvas_.Pixels(), changed, presentNeeded_);
    presentNeeded_ = false;
  }
}

bool WindowLoop::CursorLit(double now) const {
  return std::fmod(now - blinkStart_, 2 * raster::kCursorBlinkHalfPeriod) <
         raster::kCursorBlinkHalfPeriod;
}

double WindowLoop::NextBlink(double now) const {
  const double halves = std::floor((now - blinkStart_) / raster::kCursorBlinkHalfPeriod) + 1;
  return blinkStart_ + halves * raster::kCursorBlinkHalfPeriod;
}

}  // namespace duo
