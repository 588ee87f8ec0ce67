#include "system/signals.h"

#include "console/exit_status.h"
#include "system/thread_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <system_error>

namespace duo {
namespace {

// The one place with state outside any object: a signal handler can reach nothing else. The
// handlers may run on any thread (the audio library has its own), hence lock-free atomics.
std::atomic<int> gEnding{0};
std::atomic<bool> gSuspend{false};
std::atomic<bool> gRepaint{false};
std::atomic<int> gDivert{-1};
std::atomic<bool> gDiverted{false};
std::atomic<int> gLatestEnding{0};
std::atomic<unsigned> gEndings{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<unsigned>::is_always_lock_free);
int gPipe[2] = {-1, -1};
int gSink = -1;
pthread_t gMainThread{};
void (*gOnFatal)() = nullptr;
bool gPipeIgnoredByCaller = false;

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Every other signal whose default ends the process, and that nothing in the program raises by
// a fault of its own: each ends the run as SIGTERM does. The real-time ones are added at run
// time, since their numbers are not constants.
constexpr std::array kOtherEndingSignals = {
    SIGUSR1,   SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

void Wake() {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] ssize_t written = write(gPipe[1], &byte, 1);
  errno = saved;
}

// The program acts on news on its main thread, and only a signal taken there interrupts the
// system call it waits or writes in.
bool OnOtherThread(int signo) {
  if (pthread_equal(pthread_self(), gMainThread) != 0) {
    return false;
  }
  pthread_kill(gMainThread, signo);
  return true;
}

void OnEnding(int signo) {
  if (OnOtherThread(signo)) {
    return;
  }
  int none = 0;
  gEnding.compare_exchange_strong(none, signo);
  gLatestEnding = signo;
  ++gEndings;
  const int divert = gDivert.load();
  if (divert >= 0 && gSink >= 0) {
    const int saved = errno;
    dup2(gSink, divert);
    gDiverted = true;
    errno = saved;
  }
  Wake();
}

void OnSuspend(int signo) {
  if (OnOtherThread(signo)) {
    return;
  }
  gSuspend = true;
  Wake();
}

void OnRepaint(int signo) {
  if (OnOtherThread(signo)) {
    return;
  }
  gRepaint = true;
  Wake();
}

// A fault on another thread (the sound's, the audio library's, a flush's) leaves the game's
// thread sound: it is asked to end the run as an ending signal would, with the game cut short
// recorded and the words written, and the fault's status, while the faulting thread waits here.
// Should the game's thread not be done in time (held by what the fault left behind), the process
// dies by the fault all the same.
constexpr timespec kFaultGrace{3, 0};

void OnFatal(int signo) {
  if (gOnFatal != nullptr) {
    gOnFatal();  // the terminal back at once, whatever follows
  }
  if (pthread_equal(pthread_self(), gMainThread) == 0) {
    int none = 0;
    gEnding.compare_exchange_strong(none, signo);
    // An ending signal the main thread always handles (SIGINT; the news keeps the fault's
    // number): its handler diverts the output, cuts a blocked write short and wakes the waits.
    pthread_kill(gMainThread, SIGINT);
    timespec left = kFaultGrace;
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
  }
  // The handler is reset to the default, and the signal stays blocked until this returns: the
  // program then dies by it as it would have without the handler.
  raise(signo);
}

void Handle(int signo, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signo, &action, nullptr);
}

// A signal the caller ignores (`trap '' USR1` in a shell, nohup) stays ignored: the program
// was asked not to die by it.
void HandleUnlessIgnored(int signo, void (*handler)(int), int flags) {
  struct sigaction inherited {};
  if (sigaction(signo, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) {
    return;
  }
  Handle(signo, handler, flags);
}

void OpenPipe() {
  if (pipe2(gPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "cannot make the signal pipe");
  }
  gSink = open("/dev/null", O_WRONLY | O_CLOEXEC);
}

}  // namespace

void InstallSignalHandlers(void (*on_fatal)()) {
  if (gPipe[0] != -1) {
    return;
  }
  OpenPipe();
  gOnFatal = on_fatal;
  gMainThread = pthread_self();
  // No SA_RESTART for the ending signals: a write or a wait they interrupt returns at once.
  for (int signo : kEndingSignals) {
    Handle(signo, OnEnding, 0);
  }
  Handle(SIGTSTP, OnSuspend, SA_RESTART);
  Handle(SIGWINCH, OnRepaint, SA_RESTART);
  Handle(SIGCONT, OnRepaint, SA_RESTART);
  for (int signo : kOtherEndingSignals) {
    HandleUnlessIgnored(signo, OnEnding, 0);
  }
  for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) {
    HandleUnlessIgnored(signo, OnEnding, 0);
  }
  // A reader that has gone is seen as EPIPE where the program writes, which ends the run.
  struct sigaction inherited {};
  gPipeIgnoredByCaller =
      sigaction(SIGPIPE, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN;
  signal(SIGPIPE, SIG_IGN);
  for (int signo : kFaultSignals) {
    HandleUnlessIgnored(signo, OnFatal, SA_RESETHAND);
  }
}

int SignalWakeFd() {
  return gPipe[0];
}

void DrainSignalWake() {
  std::array<char, 64> drain{};
  while (read(gPipe[0], drain.data(), drain.size()) > 0) {
  }
}

SignalNews TakeSignalNews() {
  if (gEnding == 0 && !gSuspend && !gRepaint) {
    return {};
  }
  // The handlers set their flag before they write the pipe, so no news is lost here; a byte
  // written after the drain only wakes the next wait, which drains it.
  DrainSignalWake();
  SignalNews news;
  news.ending = gEnding;
  news.suspend = gSuspend.exchange(false);
  news.repaint = gRepaint.exchange(false);
  return news;
}

int StopForShell() {
  struct sigaction ours {};
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGTSTP, &standard, &ours);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
  // A signal that came while stopped was taken, on the continue, before raise returned.
  return gEnding.load();
}

void DivertOnEnding(int fd) {
  gDivert = fd;
  // An ending signal that came while curses was being set up diverts the output it now writes.
  if (fd >= 0 && gEnding != 0 && gSink >= 0) {
    dup2(gSink, fd);
    gDiverted = true;
  }
}

bool OutputDiverted() {
  return gDiverted;
}

int BrokenPipeStatus() {
  return gPipeIgnoredByCaller ? 0 : SignalStatus(SIGPIPE);
}

EndingCount EndingsSoFar() {
  return {gEndings.load(), gLatestEnding.load()};
}

}  // namespace duo
