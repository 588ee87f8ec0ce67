/*
 * Runs a command in a pseudo-terminal and turns what it writes into a byte count, the raw output
 * and a blank-free plain text that can be searched. The wait methods all go through ReadSome, the
 * one place that reads the master side; it hands each byte to AddPlain, and WaitFor searches the
 * result from searchFrom_. Output is taken in only while one of these methods runs, so a program
 * left unread can block once the terminal's buffer is full. A failed read sets ended_, which stops
 * further reading.
 */
#include "pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "monotonic.h"
#include "process_stats.h"

namespace duo::bench {
namespace {

std::string WithoutBlanks(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (c != ' ') {
      result.push_back(c);
    }
  }
  return result;
}

[[noreturn]] void ExecChild(const std::vector<std::string>& command,
                            const std::vector<std::string>& environment) {
  for (const std::string& entry : environment) {
    // putenv keeps the pointer instead of copying the text, so the entries must stay alive until
    // execvp replaces the process.
    putenv(const_cast<char*>(entry.c_str()));
  }
  std::vector<char*> argv;
  for (const std::string& word : command) {
    argv.push_back(const_cast<char*>(word.c_str()));
  }
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  // Standard error is the pseudo-terminal here, so the message ends up in the session's output.
  // _exit then leaves without flushing stdio buffers copied from the parent.
  std::perror(argv[0]);
  _exit(127);
}

}  // namespace

PtySession::PtySession(const std::vector<std::string>& command,
                       const std::vector<std::string>& environment) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    throw std::runtime_error("forkpty failed");
  }
  if (pid_ == 0) {
    ExecChild(command, environment);
  }
}

PtySession::~PtySession() {
  if (!ended_) {
    kill(pid_, SIGTERM);
    // Waiting here also reads, so a program that writes while shutting down is not held up by a
    // full terminal buffer before SIGKILL is tried.
    WaitForEnd(2.0);
  }
  if (!ended_) {
    kill(pid_, SIGKILL);
  }
  int status = 0;
  waitpid(pid_, &status, 0);
  close(master_);
}

bool PtySession::ReadSome(double timeoutSeconds) {
  if (ended_) {
    return false;
  }
  pollfd fd{master_, POLLIN, 0};
  int ready = poll(&fd, 1, static_cast<int>(timeoutSeconds * 1000));
  if (ready <= 0) {
    // A timeout also returns true; callers that need to know whether anything came compare
    // bytesRead_ before and after.
    return true;
  }
  char buffer[4096];
  ssize_t count = read(master_, buffer, sizeof buffer);
  if (count <= 0) {
    // EIO: the program has closed its side for good.
    ended_ = true;
    return false;
  }
  bytesRead_ += static_cast<std::size_t>(count);
  output_.append(buffer, static_cast<std::size_t>(count));
  for (ssize_t i = 0; i < count; ++i) {
    AddPlain(buffer[i]);
  }
  return true;
}

// Keeps the printable text, dropping escape sequences (CSI, OSC and the like, charset choices).
void PtySession::AddPlain(char c) {
  auto byte = static_cast<unsigned char>(c);
  // The state outlives the call, so a sequence split between two reads is still dropped. For ESC [
  // 3 1 m, '[' enters Csi, the digits lie below 0x40 and stay in it, and 'm' (0x6d) ends it.
  switch (escape_) {
    case Escape::Start:
      escape_ = c == '['               ? Escape::Csi
                : c == ']' || c == 'P' ? Escape::String
                : c == '(' || c == ')' ? Escape::Charset
                                       : Escape::None;
      return;
    case Escape::Csi:
      if (byte >= 0x40 && byte <= 0x7e) {
        escape_ = Escape::None;
      }
      return;
    case Escape::String:
      if (c == '\a' || c == '\\') {
        escape_ = Escape::None;
      }
      return;
    case Escape::Charset:
      escape_ = Escape::None;
      return;
    case Escape::None:
      break;
  }
  if (c == '\x1b') {
    escape_ = Escape::Start;
  } else if (byte > ' ' && byte != 0x7f) {
    plain_.push_back(c);
  }
}

bool PtySession::WaitFor(std::string_view text, double timeoutSeconds) {
  std::string wanted = WithoutBlanks(text);
  double deadline = MonotonicSeconds() + timeoutSeconds;
  for (;;) {
    // The search comes before any read, so text that has already arrived is found even with no
    // time left. With plain_ "Hit?Hit?", two waits for "Hit?" move searchFrom_ to 4 and then to 8;
    // a failed wait leaves it alone.
    std::size_t found = plain_.find(wanted, searchFrom_);
    if (found != std::string::npos) {
      searchFrom_ = found + wanted.size();
      return true;
    }
    double left = deadline - MonotonicSeconds();
    if (left <= 0 || !ReadSome(left)) {
      return false;
    }
  }
}

void PtySession::WaitForQuiet(double quietSeconds, double timeoutSeconds) {
  double deadline = MonotonicSeconds() + timeoutSeconds;
  while (MonotonicSeconds() < deadline) {
    std::size_t before = bytesRead_;
    if (!ReadSome(quietSeconds) || bytesRead_ == before) {
      return;
    }
  }
}

bool PtySession::WaitForEnd(double timeoutSeconds) {
  double deadline = MonotonicSeconds() + timeoutSeconds;
  while (!ended_) {
    double left = deadline - MonotonicSeconds();
    if (left <= 0) {
      return false;
    }
    ReadSome(left);
  }
  return true;
}

void PtySession::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written < 0 && errno != EINTR) {
      throw std::runtime_error("writing to the terminal failed");
    }
    // A short write drops only the part that was sent, and an interrupted one drops nothing and is
    // tried again.
    bytes.remove_prefix(written < 0 ? 0 : static_cast<std::size_t>(written));
  }
}

double PtySession::CpuSeconds() const {
  return TreeCpuSeconds(pid_);
}

long PtySession::ContextSwitches() const {
  return TreeContextSwitches(pid_);
}

long PtySession::PeakResidentKb() const {
  return TreePeakResidentKb(pid_);
}

bool PtySession::WaitForMore(double timeoutSeconds) {
  const std::size_t before = bytesRead_;
  double deadline = MonotonicSeconds() + timeoutSeconds;
  while (bytesRead_ == before) {
    double left = deadline - MonotonicSeconds();
    if (left <= 0 || !ReadSome(left)) {
      return false;
    }
  }
  return true;
}

void PtySession::Drain(double seconds) {
  double deadline = MonotonicSeconds() + seconds;
  for (double left = seconds; left > 0 && ReadSome(left); left = deadline - MonotonicSeconds()) {
  }
}

}  // namespace duo::bench
