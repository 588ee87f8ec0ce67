#pragma once

namespace duo {

// Keeps the window libraries' own messages off standard error (which may be the player's
// terminal), without taking standard error away from the rest of the program: SDL's log, and
// libwayland-client's complaints when SDL tries a Wayland display that is not there (no
// XDG_RUNTIME_DIR, say). The program says what failed in its own words.
void QuietWindowLibraries();

}  // namespace duo
