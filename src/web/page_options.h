#pragma once

#include "cli/options.h"

namespace duo::web {

// The options the page's address asks for (`?deal=N`, `?quiet`, `?no-color`), read by the
// command line's own parser as the arguments they stand for. A value refused (a deal that does not
// exist) gets a plain message on the page naming it, and is left out: every other option stays,
// and the game deals from the clock unless another deal was asked for.
Options PageOptions();

}  // namespace duo::web
