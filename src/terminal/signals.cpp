#include "terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>

namespace duo {
namespace {

// The one place with state outside any object: a signal handler can reach nothing else.
volatile std::sig_atomic_t gEnding = 0;
volatile std::sig_atomic_t gSuspend = 0;
volatile std::sig_atomic_t gResize = 0;
int gPipe[2] = {-1, -1};

volatile std::sig_atomic_t gCrashArmed = 0;
termios gSavedModes{};
std::array<char, 256> gResetSequence{};
std::size_t gResetLength = 0;

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array kCrashSignals = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS};

void Wake() {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] ssize_t written = write(gPipe[1], &byte, 1);
  errno = saved;
}

void OnEnding(int signo) {
  if (gEnding == 0) {
    gEnding = signo;
  }
  Wake();
}

void OnSuspend(int) {
  gSuspend = 1;
  Wake();
}

void OnResize(int) {
  gResize = 1;
  Wake();
}

void OnCrash(int signo) {
  if (gCrashArmed != 0) {
    tcsetattr(STDIN_FILENO, TCSANOW, &gSavedModes);
    [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, gResetSequence.data(), gResetLength);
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

void OpenPipe() {
  if (pipe2(gPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "cannot make the signal pipe");
  }
}

}  // namespace

void InstallSignalHandlers() {
  if (gPipe[0] != -1) {
    return;
  }
  OpenPipe();
  for (int signo : kEndingSignals) {
    Handle(signo, OnEnding, SA_RESTART);
  }
  Handle(SIGTSTP, OnSuspend, SA_RESTART);
  Handle(SIGWINCH, OnResize, SA_RESTART);
  for (int signo : kCrashSignals) {
    Handle(signo, OnCrash, SA_RESETHAND);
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
  if (gEnding == 0 && gSuspend == 0 && gResize == 0) {
    return {};
  }
  // The handlers set their flag before they write the pipe, so no news is lost here; a byte
  // written after the drain only wakes the next wait, which drains it.
  DrainSignalWake();
  SignalNews news;
  news.ending = gEnding;
  news.suspend = gSuspend != 0;
  news.resize = gResize != 0;
  gSuspend = 0;
  gResize = 0;
  return news;
}

void StopForShell() {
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
}

void ArmCrashRestore(const termios& modes, std::string_view resetSequence) {
  gCrashArmed = 0;
  gSavedModes = modes;
  gResetLength = std::min(resetSequence.size(), gResetSequence.size());
  std::memcpy(gResetSequence.data(), resetSequence.data(), gResetLength);
  gCrashArmed = 1;
}

void DisarmCrashRestore() {
  gCrashArmed = 0;
}

}  // namespace duo
