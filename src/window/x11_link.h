#pragma once

#include <SDL.h>

namespace duo {

// What the window needs of Xlib beyond SDL, found in the libX11 SDL has loaded already (the
// module links no window system of its own, so that it also serves for sound alone). Every call
// does nothing on another window system.

// Makes the loss of the X connection set `*lost` and return to the program instead of Xlib
// printing its own message and ending the process; false where this Xlib cannot (before 1.7),
// which then keeps its own way.
bool WatchForLostDisplay(SDL_Window* window, bool* lost);

}  // namespace duo
