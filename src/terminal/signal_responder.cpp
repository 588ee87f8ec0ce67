#include "terminal/signal_responder.h"

#include <csignal>

#include "terminal/signals.h"

namespace duo {
namespace {

constexpr int kSignalStatusBase = 128;

}  // namespace

void SignalResponder::Respond() {
  const SignalNews news = TakeSignalNews();
  if (news.ending != 0) {
    if (news.ending == SIGHUP) {
      display_.HangUp();
    }
    throw SessionEnd{kSignalStatusBase + news.ending};
  }
  if (news.suspend) {
    display_.Suspend();
    StopForShell();
    display_.Resume();  // measures the terminal too, in case it was resized meanwhile
  } else if (news.resize) {
    display_.Resize();
  }
}

}  // namespace duo
