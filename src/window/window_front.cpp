#include "window/window_front.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "console/console.h"
#include "flow/program.h"
#include "sound/deferred_speaker.h"
#include "sound/open_speaker.h"
#include "sound/sdl/sdl_quiet.h"
#include "system/signals.h"
#include "window/window_loop.h"
#include "window/window_ports.h"

namespace duo {
namespace {

// With no window system to reach, SDL falls back on drivers that draw where nobody sees; a
// game waiting there would wait for ever. Asked for by name (SDL_VIDEODRIVER), they are taken.
bool Unseen(const char* driver) {
  const std::string name = driver != nullptr ? driver : "";
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

// SDL's video for as long as the window lives.
class SdlVideo {
 public:
  SdlVideo() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A card game waiting at a prompt is no film: the screen saver may come.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
    if (Unseen(SDL_GetCurrentVideoDriver()) && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw std::runtime_error("cannot open a window: no display to show it on");
    }
  }
  ~SdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

struct WindowParts {
  SdlVideo video;
  SdlWindow window;
  WindowLoop loop{window};
  WindowDisplay display{loop};
  WindowKeyboard keyboard{loop};
  WindowClock clock{loop};
};

std::unique_ptr<WindowParts> OpenWindow() {
  // Threads SDL starts for the window system (input methods) must leave the signals to us.
  QuietSdl quiet;
  return std::make_unique<WindowParts>();
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "duo-drop: %s\n", why.c_str());
  return 1;
}

}  // namespace

int PlayInWindow(const Options& options, DealLog& log, GameRecorder* recorder,
                 std::string_view refusal) {
  InstallSignalHandlers();
  std::unique_ptr<WindowParts> parts;
  try {
    parts = OpenWindow();
  } catch (const std::exception& error) {
    return Fail(refusal.empty() ? error.what() : std::string(refusal));
  }
  int status = 0;
  std::string failure;
  {
    DeferredSpeaker speaker(
        [&] { return OpenSpeaker(parts->clock, parts->display, options.quiet); });
    Console console(parts->display, parts->keyboard, speaker);
    try {
      status = RunProgram(console, parts->clock, options.deal, log, recorder);
    } catch (const SessionEnd& end) {
      status = end.status;
    } catch (const std::exception& error) {
      failure = error.what();
    }
    console.StopTone();
  }
  // Only now that the speaker and its threads are gone: they read the window's clock.
  parts.reset();
  return failure.empty() ? status : Fail(failure);
}

}  // namespace duo
