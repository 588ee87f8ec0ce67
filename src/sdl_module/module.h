#pragma once

// The SDL module: what SDL does for the program, in a library of its own loaded at run time
// (dlopen) the first time it is needed, so that neither SDL nor the many libraries under it
// cost anything at start-up or when the game is played without them. It is a device library:
// the window (its pixels, its events, its title) and the audio device, and nothing of the game,
// which runs in the program alone. The program finds it with sdl_module/module_loader.h.
//
// Only this header crosses between the two, and only plain C: fixed-size integers, pointers,
// and structs of them, so that no C++ layout (no std::string, no Options) has to agree on both
// sides. The module exports one C function, DUO_SDL_MODULE_ENTRY, that gives its table for the
// version asked, or null for a version it does not have. A new function goes at the end of the
// table; it, and any other change to what this header declares, raises DUO_SDL_MODULE_VERSION
// and goes into tests/unit/sdl_module_tables.txt as the new version's table (a test holds the
// two together), so that a program never uses a module of another build. Every function may be
// called on one thread at a time only.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DUO_SDL_MODULE_VERSION 4u
#define DUO_SDL_MODULE_ENTRY "duo_drop_sdl_module"
#define DUO_SDL_MODULE_FILE "duo-drop-sdl.so"

typedef struct DuoSdlAudioFormat {
  int32_t rate;         // frames a second
  int32_t blockFrames;  // frames in each block the device asks for
} DuoSdlAudioFormat;

// Called on the device's own thread for every block of 16-bit mono samples it is about to
// play: renders the block and returns 0, or renders nothing and returns the seconds to wait
// before asking again (sound/audio_device.h has the whole contract).
typedef double (*DuoSdlFillBlock)(void* context, int16_t* out, size_t count);

// A window opened by the module; only the module looks inside.
typedef struct DuoSdlWindow DuoSdlWindow;

// What happened in the window, as the game needs it.
enum DuoSdlEventKind {
  DUO_SDL_EVENT_NONE = 0,
  DUO_SDL_EVENT_CLOSE,        // the window was closed (its close button, the window manager)
  DUO_SDL_EVENT_REDRAW,       // exposed, resized, reset: the picture must be shown whole again
  DUO_SDL_EVENT_ENTER,        // Enter or the keypad's Enter
  DUO_SDL_EVENT_BACKSPACE,    // Backspace
  DUO_SDL_EVENT_FULL_SCREEN,  // F11 or Alt+Enter pressed (not a key's repeat): toggle
  DUO_SDL_EVENT_TEXT,         // text typed, as the keyboard layout gives it, in `text`
};

#define DUO_SDL_EVENT_TEXT_SIZE 32

typedef struct DuoSdlEvent {
  int32_t kind;                        // a DuoSdlEventKind
  char text[DUO_SDL_EVENT_TEXT_SIZE];  // DUO_SDL_EVENT_TEXT: UTF-8, ended by a NUL
} DuoSdlEvent;

typedef struct DuoSdlModule {
  uint32_t version;  // DUO_SDL_MODULE_VERSION
  uint32_t size;     // sizeof(DuoSdlModule)

  // The audio device, called on the speaker's keeper thread only. Opens the system's audio
  // device with SDL's audio set up, not yet playing, or gives null when there is none; nothing
  // is printed. Close lets SDL's audio go, so that none of its threads wakes the program.
  void* (*openAudio)(const DuoSdlAudioFormat* wanted, DuoSdlFillBlock fill, void* context,
                     DuoSdlAudioFormat* obtained);
  void (*playAudio)(void* device);
  void (*closeAudio)(void* device);

  // The window. Open starts SDL's video (with no signal handlers of SDL's own, its messages
  // kept off standard error) and opens the window at the largest 4:3 size that fits the desktop,
  // taking text input; null when it cannot, with the reason (UTF-8, NUL-ended, cut to fit) in
  // `error`. Close takes the window and SDL's video down.
  DuoSdlWindow* (*openWindow)(char* error, size_t errorSize);
  void (*closeWindow)(DuoSdlWindow* window);
  // Lets go of the window's GL context on the thread that opened it, so that another thread can
  // draw (some drivers refuse a context current elsewhere).
  void (*leaveThread)(DuoSdlWindow* window);
  // The descriptor that becomes readable when the window system has news, or -1 when the video
  // driver has none (then waitEvents waits).
  int (*connectionFd)(DuoSdlWindow* window);
  // Takes the next event waiting into `event`: 1, or 0 when none waits.
  int (*pollEvent)(DuoSdlWindow* window, DuoSdlEvent* event);
  // Waits at most `milliseconds` for an event, leaving it waiting.
  void (*waitEvents)(DuoSdlWindow* window, int milliseconds);
  // Shows the 720 x 400 RGBA picture at `rgba` where the rectangle (x, y, width, height)
  // changed, or all of it, black bands included, when `whole`; scaled sharp to the window.
  void (*show)(DuoSdlWindow* window, const uint8_t* rgba, int x, int y, int width, int height,
               int whole);
  void (*toggleFullScreen)(DuoSdlWindow* window);
  void (*setTitle)(DuoSdlWindow* window, const char* utf8);
  // 1 once the window is lost (the X server gone, the window destroyed by another program, a
  // request refused): nothing more can be shown, and the game must end. The reason, for the
  // program's message ("lost the connection to the display", ...), goes into `reason` (UTF-8,
  // NUL-ended, cut to fit).
  int (*lost)(DuoSdlWindow* window, char* reason, size_t reasonSize);
} DuoSdlModule;

typedef const DuoSdlModule* (*DuoSdlModuleEntry)(uint32_t version);

#ifdef __cplusplus
}
#endif
