#pragma once

// The window front: the game played in a window of its own, which the SDL module opens and
// draws (sdl_module/module.h); the game runs here, in the program. No other front includes
// anything of this folder.

#include <string_view>

#include "cli/options.h"
#include "play/deal_log.h"
#include "play/recorder.h"
#include "sdl_module/module.h"

namespace duo {

// Plays the game in a window of the SDL `module` and returns the exit status: 0 when the player
// leaves or closes the window, 128 + N for an ending signal N; every game goes into `log`, and to
// the `recorder` (when given) as it ends. When no window can be opened it says why on stderr (or,
// when `refusal` is given, the terminal front's reason for refusing, which then stays the
// program's answer) and returns 1.
int PlayInWindow(const DuoSdlModule& module, const Options& options, DealLog& log,
                 GameRecorder* recorder = nullptr, std::string_view refusal = {});

}  // namespace duo
