#include "terminal/signal_responder.h"

#include <csignal>

#include "system/signals.h"

namespace duo {
namespace {

constexpr int kSignalStatusBase = 128;
constexpr int kInputEndedStatus = 1;

}  // namespace

void SignalResponder::Respond() {
  const SignalNews news = TakeSignalNews();
  if (news.ending != 0) {
    display_.HangUp();
    throw SessionEnd{kSignalStatusBase + news.ending};
  }
  if (news.suspend) {
    display_.Suspend();
    StopForShell();
    // The continue that brought the program back is answered by the repaint that follows; an
    // ending signal taken meanwhile stays recorded for the next look.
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
