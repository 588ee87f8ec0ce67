#pragma once

#include <SDL.h>

#include <optional>
#include <string>

namespace duo {

// What the window needs of Xlib beyond SDL, found in the libX11 SDL has loaded already (the
// module links no window system of its own, so that it also serves for sound alone). Every call
// does nothing on another window system.

// Makes the loss of the X connection set `*lost` and return to the program instead of Xlib
// printing its own message and ending the process; false where this Xlib cannot (before 1.7),
// which then keeps its own way.
bool WatchForLostDisplay(SDL_Window* window, bool* lost);

// Makes an X error come back to the program instead of Xlib printing its own message and ending
// the process at once, with the game lost: a request on the window after another program
// destroyed it (`xdotool windowclose`, a session's end), or any other the server refuses. The
// first one is kept for XErrorThatEnded; the game must then end.
void WatchForXErrors(SDL_Window* window);
// Why the window ended, as the program's message says it: "the window was destroyed by another
// program", or nothing while no X error has come.
std::optional<std::string> XErrorThatEnded();

// Whether the window is on an X screen with no window manager, where a request for full screen
// goes unanswered (SDL waits 100 ms for an answer each time) and the window can be moved and
// sized at once by the program itself.
bool WithoutWindowManager(SDL_Window* window);
// Moves and sizes the window at once; for a screen with no window manager.
void PlaceWindow(SDL_Window* window, const SDL_Rect& place);

// An Xlib function by its name, from the libX11 SDL has loaded; null where there is none.
void* XlibFunction(const char* name);

}  // namespace duo
