#pragma once

#include "cli/options.h"

namespace duo::web {

// The options the page's address asks for (`?deal=N`, `?quiet`, `?no-color`), read by the
// command line's own parser as the arguments they stand for. A refused line gets a plain message
// on the page, and the defaults: a game from the clock.
Options PageOptions();

}  // namespace duo::web
