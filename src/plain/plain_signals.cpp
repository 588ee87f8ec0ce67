#include "plain/plain_signals.h"

#include "console/ports.h"
#include "system/signals.h"

namespace duo::plain {
namespace {

constexpr int kSignalStatusBase = 128;

}  // namespace

void ActOnSignals() {
  const SignalNews news = TakeSignalNews();
  if (news.ending != 0) {
    throw SessionEnd{kSignalStatusBase + news.ending};
  }
  if (news.suspend) {
    if (const int ending = StopForShell(); ending != 0) {
      throw SessionEnd{kSignalStatusBase + ending};
    }
    TakeSignalNews();  // the continue that brought the program back
  }
}

}  // namespace duo::plain
