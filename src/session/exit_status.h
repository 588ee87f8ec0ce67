#pragma once

// The program's exit statuses for the fronts and the session (defined with SessionEnd, which the
// game's Console throws too).
#include "console/exit_status.h"  // IWYU pragma: export
