#include "sdl_module/sdl_video.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <span>
#include <stdexcept>
#include <string>

#include "raster/raster.h"
#include "sdl_module/environment_override.h"
#include "sdl_module/quiet_libraries.h"
#include "sdl_module/sdl_window.h"

// The module's window: SDL's video for as long as the window lives, and the window.
struct DuoSdlWindow {
  struct Video {
    Video();
    ~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
  };
  Video video;
  duo::SdlWindow window;
};

namespace {

// With no window system to reach, SDL falls back on drivers that draw where nobody sees; a
// game waiting there would wait for ever. Asked for by name (SDL_VIDEODRIVER), they are taken.
bool Unseen(const char* driver) {
  const std::string name = driver != nullptr ? driver : "";
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

// `text` into the `size` bytes at `out`, NUL-ended, cut to fit.
void CopyCut(const std::string& text, char* out, size_t size) {
  if (size > 0) {
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
  }
}

bool IsEnter(SDL_Keycode key) {
  return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_RETURN2;
}

DuoSdlEventKind KeyKind(const SDL_KeyboardEvent& key) {
  const SDL_Keycode code = key.keysym.sym;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  if (code == SDLK_F11 || (alt && IsEnter(code))) {
    return key.repeat == 0 ? DUO_SDL_EVENT_FULL_SCREEN : DUO_SDL_EVENT_NONE;
  }
  if (IsEnter(code)) {
    return DUO_SDL_EVENT_ENTER;
  }
  return code == SDLK_BACKSPACE ? DUO_SDL_EVENT_BACKSPACE : DUO_SDL_EVENT_NONE;
}

// The event as the game needs it; NONE for one it has no use for.
DuoSdlEventKind Translate(DuoSdlWindow& window, const SDL_Event& event, DuoSdlEvent& out) {
  switch (event.type) {
    case SDL_QUIT:
      return DUO_SDL_EVENT_CLOSE;
    case SDL_WINDOWEVENT:
      // Exposed, resized, shown again: the picture must be put back.
      return event.window.event == SDL_WINDOWEVENT_CLOSE ? DUO_SDL_EVENT_CLOSE
                                                         : DUO_SDL_EVENT_REDRAW;
    case SDL_KEYDOWN:
      return KeyKind(event.key);
    case SDL_TEXTINPUT:
      static_assert(sizeof(out.text) >= sizeof(event.text.text));
      std::memcpy(out.text, event.text.text, sizeof(event.text.text));
      out.text[sizeof(out.text) - 1] = '\0';
      return DUO_SDL_EVENT_TEXT;
    case SDL_RENDER_TARGETS_RESET:
      return DUO_SDL_EVENT_REDRAW;
    case SDL_RENDER_DEVICE_RESET:  // the texture went with the device
      window.window.RenewPicture();
      return DUO_SDL_EVENT_REDRAW;
    default:
      return DUO_SDL_EVENT_NONE;
  }
}

// SDL's video start opens Xlib's input method in the locale the environment names, and the
// input method reads that locale's compose table: for a UTF-8 locale thousands of lines, read a
// character at a time through stdio, which locks for each one once the process has a second
// thread (the window opens on one): milliseconds before the first frame. The game takes only
// ASCII from the keyboard, which the C locale's short table gives as well; the program's own
// locale is the C locale before and after, as SDL puts back the one it found.
bool StartVideo() {
  const duo::EnvironmentOverride plainKeys("LC_ALL", "C");
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

DuoSdlWindow::Video::Video() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A card game waiting at a prompt is no film: the screen saver may come.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (!StartVideo()) {
    throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  }
  if (Unseen(SDL_GetCurrentVideoDriver()) && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: no display to show it on");
  }
}

namespace duo {

DuoSdlWindow* OpenSdlWindow(char* error, size_t errorSize) {
  QuietWindowLibraries();
  try {
    auto* window = new DuoSdlWindow;
    SDL_StartTextInput();
    return window;
  } catch (const std::exception& failure) {
    CopyCut(failure.what(), error, errorSize);
    return nullptr;
  }
}

void CloseSdlWindow(DuoSdlWindow* window) {
  delete window;
}

void LeaveSdlWindowThread(DuoSdlWindow* window) {
  window->window.LeaveThread();
}

int SdlWindowConnectionFd(DuoSdlWindow* window) {
  return window->window.ConnectionFd();
}

int PollSdlWindowEvent(DuoSdlWindow* window, DuoSdlEvent* event) {
  SDL_Event taken;
  while (SDL_PollEvent(&taken) != 0) {
    *event = DuoSdlEvent{};
    event->kind = Translate(*window, taken, *event);
    if (event->kind != DUO_SDL_EVENT_NONE) {
      return 1;
    }
  }
  return 0;
}

void WaitSdlWindowEvents(DuoSdlWindow*, int milliseconds) {
  SDL_WaitEventTimeout(nullptr, milliseconds);
}

void ShowOnSdlWindow(DuoSdlWindow* window, const uint8_t* rgba, int x, int y, int width, int height,
                     int whole) {
  window->window.Show(std::span(rgba, static_cast<std::size_t>(raster::kImageBytes)),
                      raster::PixelRect{x, y, width, height}, whole != 0);
}

void ToggleSdlWindowFullScreen(DuoSdlWindow* window) {
  window->window.ToggleFullScreen();
}

void SetSdlWindowTitle(DuoSdlWindow* window, const char* utf8) {
  window->window.SetTitle(utf8);
}

int SdlWindowLost(DuoSdlWindow* window, char* reason, size_t reasonSize) {
  if (!window->window.Lost()) {
    return 0;
  }
  CopyCut(window->window.LossReason(), reason, reasonSize);
  return 1;
}

}  // namespace duo
