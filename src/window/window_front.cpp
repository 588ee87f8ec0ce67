#include "window/window_front.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <variant>

#include "console/outside_text.h"
#include "session/exit_status.h"
#include "session/session.h"
#include "sound/open_speaker.h"
#include "system/signals.h"
#include "window/window_device.h"
#include "window/window_loop.h"
#include "window/window_opening.h"
#include "window/window_ports.h"

namespace duo {
namespace {

int Fail(const std::string& why) {
  // The reason may carry outside text: the display's name, a library's message.
  std::fprintf(stderr, "duo-drop: %s\n", ShownSafely(why).c_str());
  return kFailureStatus;
}

struct WindowParts {
  explicit WindowParts(const DuoSdlModule& module) : window(module) {}
  WindowDevice window;
  WindowLoop loop{window};
  WindowDisplay display{loop};
  WindowKeyboard keyboard{loop};
  WindowClock clock{loop};
};

// A window opens in well under a second, over a slow remote connection in a few.
constexpr double kOpenSeconds = 10;

// What the opening thread hands over. A window that opens after the wait gave up on it is left
// as it is for the end of the process: taking it down there would race the program's exit.
class Opened {
 public:
  void Keep(std::unique_ptr<WindowParts> parts, std::string error) {
    const std::lock_guard lock(mutex_);
    if (abandoned_) {
      [[maybe_unused]] WindowParts* left = parts.release();
      return;  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): left for the process's end
    }
    parts_ = std::move(parts);
    error_ = std::move(error);
  }
  void Abandon() {
    const std::lock_guard lock(mutex_);
    abandoned_ = true;
    [[maybe_unused]] WindowParts* left = parts_.release();
  }
  std::unique_ptr<WindowParts> Take() { return std::move(parts_); }
  const std::string& Error() const { return error_; }

 private:
  std::mutex mutex_;
  bool abandoned_ = false;
  std::unique_ptr<WindowParts> parts_;
  std::string error_;
};

// The window, or the status to end with (after saying why) when it does not open.
std::variant<std::unique_ptr<WindowParts>, int> OpenWindow(const DuoSdlModule& module,
                                                           std::string_view refusal) {
  auto opened = std::make_shared<Opened>();
  OpeningEnd end;
  try {
    // The module's table stays for the whole process, as the module does.
    end = OpenWithin(kOpenSeconds, [opened, table = &module] {
      try {
        auto parts = std::make_unique<WindowParts>(*table);
        parts->window.LeaveThread();
        opened->Keep(std::move(parts), "");
      } catch (const std::exception& error) {
        opened->Keep(nullptr, error.what());
      }
    });
  } catch (const std::exception& error) {  // no thread or no pipe to wait on
    return Fail(error.what());
  }
  if (end.kind != OpeningEnd::Kind::Finished) {
    opened->Abandon();
  }
  if (end.kind == OpeningEnd::Kind::Signalled) {
    return SignalStatus(end.signal);
  }
  std::unique_ptr<WindowParts> parts = opened->Take();
  if (parts == nullptr) {
    const bool hung = end.kind == OpeningEnd::Kind::TimedOut;
    return Fail(!refusal.empty() ? std::string(refusal)
                : hung           ? "cannot open a window: the display does not answer"
                                 : opened->Error());
  }
  return parts;
}

}  // namespace

int PlayInWindow(const DuoSdlModule& module, const Options& options, DealLog& log,
                 GameRecorder* recorder, std::string_view refusal) {
  InstallSignalHandlers();
  auto opening = OpenWindow(module, refusal);
  if (const int* status = std::get_if<int>(&opening)) {
    return *status;
  }
  std::unique_ptr<WindowParts> parts = std::move(std::get<0>(opening));
  int status = kSuccessStatus;
  std::string failure;
  try {
    const SessionPorts ports{parts->display, parts->keyboard, parts->clock,
                             DeviceSpeakerMaker(parts->clock, parts->display)};
    status = RunSession(ports, options, log, recorder);
  } catch (const std::exception& error) {
    failure = error.what();
  }
  if (parts->window.Lost()) {
    // Taking the window down waits for the dead server's answers for ever, or (the window
    // destroyed under it) gives SDL's closing of the display more errors, which it hands to
    // Xlib's own handler, ending the process there; the process ends without it.
    [[maybe_unused]] WindowParts* left = parts.release();
  }
  // Only now that the speaker and its threads are gone: they read the window's clock.
  parts.reset();
  return failure.empty() ? status : Fail(failure);
}

}  // namespace duo
