#pragma once

// The POSIX signals of the native fronts (the terminal and the window): handlers that only record,
// and the wake descriptor their waits poll. No front's own code lives here.

namespace duo {

// What the signal handlers have recorded since the last look. The handlers only record (a flag
// and a byte on a pipe); the program acts on the news where it waits.
struct SignalNews {
  int ending = 0;        // SIGTERM or any signal whose default ends a process: the program must end
  bool suspend = false;  // SIGTSTP: Ctrl-Z
  bool repaint = false;  // SIGWINCH or SIGCONT: the screen may be damaged or resized
};

// Installs the handlers once for the whole run. Every signal whose default ends the process is
// an ending one (one the caller ignores stays ignored, but for SIGINT, SIGTERM, SIGHUP and
// SIGQUIT); SIGPIPE is ignored, so that a reader gone is an EPIPE where the program writes. A
// fault (system/thread_signals.h) first runs `on_fatal` (async-signal-safe; the terminal puts
// itself back by hand there). On the main thread it then ends the process by the signal, as the
// default would; on another, it is news of an ending with the fault's number for the main thread,
// which ends the run as for SIGTERM, and the process dies by the fault if that takes over 3 s.
// Only the first call installs.
void InstallSignalHandlers(void (*on_fatal)() = nullptr);
// Readable whenever news is waiting; the waits poll it.
int SignalWakeFd();
// Takes the news; costs no system call when there is none, since it is looked at around every
// key and every tone.
SignalNews TakeSignalNews();
// Empties the pipe; for a wait that saw it readable.
void DrainSignalWake();
// Stops the program as Ctrl-Z does without a handler; returns once it is continued, with the
// ending signal that came while it was stopped (0 for none).
int StopForShell();

// The descriptor curses writes to. Once an ending signal comes it is pointed at /dev/null, so
// that a write blocked on a terminal that takes nothing (output stopped with Ctrl-S, a stalled
// connection) gives up, and so does everything curses writes after it; -1 for none.
void DivertOnEnding(int fd);
// An ending signal has taken curses' output away: the terminal is given back by hand.
bool OutputDiverted();

// The status of a run whose output's reader has gone (EPIPE): 128 + SIGPIPE, as the signal would
// have ended it; 0 when the caller ignores SIGPIPE (`trap '' PIPE`), which asks for a write error
// instead.
int BrokenPipeStatus();

// How many ending signals have come so far, and the latest; a wait that must give up on a new
// one compares the count before and after.
struct EndingCount {
  unsigned count = 0;
  int latest = 0;
};
EndingCount EndingsSoFar();

}  // namespace duo
