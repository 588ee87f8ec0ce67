/*
 * Runs a program on a pseudo-terminal and talks to it through the master end, which carries both
 * what is typed and what the program writes. The constructor forks and the child execs at once.
 * Read loops over ReadSome under one deadline. Wait and the destructor share reaped_, so the pid
 * is killed or waited for only while it is still this object's child.
 */
#include "support/pty_process.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "support/process.h"

namespace duo::test {

PtyProcess::PtyProcess(const Start& start) {
  ExecWords exec({.argv = start.command,
                  .environment = start.environment,
                  .onlyThisEnvironment = start.onlyThisEnvironment});
  winsize size{};
  size.ws_row = static_cast<unsigned short>(start.rows);
  size.ws_col = static_cast<unsigned short>(start.columns);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    throw std::runtime_error("forkpty failed");
  }
  if (pid_ == 0) {
    // forkpty has already put the terminal on the child's descriptors 0 to 2, so this close must
    // come after it and before the exec.
    if (start.closed >= 0) {
      close(start.closed);
    }
    exec.Exec();
  }
}

PtyProcess::~PtyProcess() {
  if (!reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
}

void PtyProcess::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written <= 0) {
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool PtyProcess::Read(int milliseconds, const std::function<void(std::string_view)>& take) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Less than a millisecond past the deadline still counts as 0, so Read(0) normally gets one
    // look.
    if (left.count() < 0) {
      return true;
    }
    std::string got;
    if (!ReadSome(static_cast<int>(left.count()), got)) {
      return false;
    }
    // ReadSome ran out of time; the terminal is still open, hence true.
    if (got.empty()) {
      return true;
    }
    take(got);
  }
}

// One read as soon as something is there, so that a harness timing the program's answers sees
// each one when it comes.
bool PtyProcess::ReadSome(int milliseconds, std::string& into) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd watched{master_, POLLIN, 0};
    // Clamped, since poll waits without limit on a negative time.
    const int ready = poll(&watched, 1, static_cast<int>(std::max<long>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0) {
      return true;
    }
    char buffer[4096];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) {
      return false;  // EIO: the program's side has closed for good
    }
    into.append(buffer, static_cast<std::size_t>(got));
    return true;
  }
}

std::optional<int> PtyProcess::Wait(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    if (!reaped_ && waitpid(pid_, &status, WNOHANG) == pid_) {
      reaped_ = true;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // The status is given once, by the call that reaps; later calls return nothing at once.
    if (reaped_ || std::chrono::steady_clock::now() >= deadline) {
      return std::nullopt;
    }
    // The program's end may be noticed about this much late.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace duo::test
