/*
 * Turns recorded signals into control flow: an ending signal leaves by throwing SessionEnd, even
 * when a suspend is pending too, and otherwise the caller simply carries on.
 */
#include "plain/plain_signals.h"

#include "console/ports.h"
#include "session/exit_status.h"
#include "system/signals.h"

namespace duo::plain {

void ActOnSignals() {
  const SignalNews news = TakeSignalNews();
  if (news.ending != 0) {
    throw SessionEnd{SignalStatus(news.ending)};
  }
  if (news.suspend) {
    if (const int ending = StopForShell(); ending != 0) {
      throw SessionEnd{SignalStatus(ending)};
    }
    TakeSignalNews();  // the continue that brought the program back
  }
}

}  // namespace duo::plain
