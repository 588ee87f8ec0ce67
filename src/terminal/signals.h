#pragma once

#include <termios.h>

#include <string_view>

namespace duo {

// What the signal handlers have recorded since the last look. The handlers only record (a flag
// and a byte on a pipe); the program acts on the news where it waits.
struct SignalNews {
  int ending = 0;        // SIGINT, SIGTERM, SIGHUP or SIGQUIT: the program must end
  bool suspend = false;  // SIGTSTP: Ctrl-Z
  bool resize = false;   // SIGWINCH
};

// Installs the handlers once for the whole run.
void InstallSignalHandlers();
// Readable whenever news is waiting; the waits poll it.
int SignalWakeFd();
// Takes the news; costs no system call when there is none, since it is looked at around every
// key and every tone.
SignalNews TakeSignalNews();
// Empties the pipe; for a wait that saw it readable.
void DrainSignalWake();
// Stops the program as Ctrl-Z does without a handler; returns once it is continued.
void StopForShell();

// What a crash signal puts back before the program dies by it: the terminal modes from before the
// terminal was taken over, and the sequence that ends the alternate screen, shows the cursor and
// resets the colours. Written with async-signal-safe calls only.
void ArmCrashRestore(const termios& modes, std::string_view resetSequence);
void DisarmCrashRestore();

}  // namespace duo
