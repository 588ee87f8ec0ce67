#pragma once

// The signals a thread of the program's own (the sound keeper, a record's flush, a window's
// opening) blocks: all but those a fault raises. A fault on such a thread (a module cut short
// while in use, a damaged library) must still reach the program's handler, which gives the
// terminal back; a blocked one would kill the process before it could.

#include <signal.h>

#include <array>

namespace duo {

// What a fault in the code itself raises: never blocked, on any thread.
inline constexpr std::array kFaultSignals = {SIGSEGV, SIGBUS,  SIGILL, SIGFPE,
                                             SIGABRT, SIGTRAP, SIGSYS};

// Every signal but kFaultSignals.
sigset_t AllButFaults();
// Blocks AllButFaults() on the calling thread, and gives the mask it had, for a thread started
// from it to inherit; sets the old mask back with RestoreSignals.
sigset_t BlockAllButFaults();
void RestoreSignals(const sigset_t& saved);

}  // namespace duo
