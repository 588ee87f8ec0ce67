/*
 * Adds every signal outside kFaultSignals to the calling thread's mask and hands back the earlier
 * mask, which the caller keeps for RestoreSignals.
 */
#include "system/thread_signals.h"

#include <pthread.h>

namespace duo {

sigset_t AllButFaults() {
  sigset_t set;
  sigfillset(&set);
  for (int signo : kFaultSignals) {
    sigdelset(&set, signo);
  }
  return set;
}

sigset_t BlockAllButFaults() {
  const sigset_t blocked = AllButFaults();
  sigset_t saved;
  pthread_sigmask(SIG_BLOCK, &blocked, &saved);
  return saved;
}

void RestoreSignals(const sigset_t& saved) {
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

}  // namespace duo
