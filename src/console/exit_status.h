#pragma once

// The program's exit statuses, for every front: the one place they are spelled. They live with
// SessionEnd (console/ports.h), which carries them out of a run, since the Console itself ends a
// run whose input has ended; fronts include them as session/exit_status.h.

#include <csignal>

namespace duo {

// The run ended as the player wanted (answered N, closed the window), or a command did its work.
inline constexpr int kSuccessStatus = 0;
// The program could not run or could not finish: no terminal, no window, a lost display, output
// that could not be written, an error.
inline constexpr int kFailureStatus = 1;
// Input ended for good (end of file, the terminal went away): the run could not go on.
inline constexpr int kInputEndedStatus = kFailureStatus;
// A command line that is refused.
inline constexpr int kUsageStatus = 2;
// An ending signal N ends the program with 128 + N, as a shell reports a signalled child.
inline constexpr int kSignalStatusBase = 128;
constexpr int SignalStatus(int signal) {
  return kSignalStatusBase + signal;
}
// A hang-up: the terminal has gone, so nothing more is written to it (no deal lines).
inline constexpr int kHangUpStatus = SignalStatus(SIGHUP);

}  // namespace duo
