#include "terminal/signal_responder.h"

#include <csignal>

#include "session/exit_status.h"
#include "system/signals.h"

namespace duo {

void SignalResponder::Respond() {
  const SignalNews news = TakeSignalNews();
  if (news.ending != 0) {
    display_.HangUp();
    throw SessionEnd{SignalStatus(news.ending)};
  }
  if (news.suspend) {
    display_.Suspend();
    // An ending signal sent to the stopped program (the shell's kill sends it with a continue)
    // ends it at once, with the terminal left to the shell, which has it already.
    if (const int ending = StopForShell(); ending != 0) {
      display_.LeaveToShell();
      throw SessionEnd{SignalStatus(ending)};
    }
    // The continue that brought the program back is answered by the repaint that follows.
    TakeSignalNews();
    display_.Resume();  // measures the terminal too, in case it was resized meanwhile
  } else if (news.repaint) {
    display_.Repaint();
  }
}

void SignalResponder::TerminalGone() {
  display_.HangUp();
  throw SessionEnd{kInputEndedStatus};
}

}  // namespace duo
