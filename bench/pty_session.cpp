/*
 * Drives a program through a pseudo-terminal, typing into it and waiting on what it writes. Output
 * is taken in only while one of the waits or Drain runs, through ReadSome, which keeps the raw
 * bytes for counting and dumping and feeds each one to AddPlain for the text that WaitFor
 * searches. Once a read reports the end, ended_ stays set and no further read is tried.
 */
#include "pty_session.h"

#include <signal.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "monotonic.h"
#include "process_stats.h"

namespace duo::bench {
namespace {

// Curses may move the cursor rather than write spaces, so blanks are left out of both sides of a
// match: "EVEN PAIR (Last number) " is sought as "EVENPAIR(Lastnumber)".
std::string WithoutBlanks(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (c != ' ') {
      result.push_back(c);
    }
  }
  return result;
}

}  // namespace

PtySession::PtySession(const std::vector<std::string>& command,
                       const std::vector<std::string>& environment)
    : process_({.command = command, .environment = environment}) {}

PtySession::~PtySession() {
  if (!ended_) {
    kill(process_.Pid(), SIGTERM);
    // Keeps reading meanwhile, so that a program blocked on writing to a full terminal can still
    // get to its exit.
    WaitForEnd(2.0);
  }
  // The process goes with process_: killed if it still runs, and reaped.
}

bool PtySession::ReadSome(double timeoutSeconds) {
  if (ended_) {
    return false;
  }
  std::string chunk;
  if (!process_.ReadSome(static_cast<int>(timeoutSeconds * 1000), chunk)) {
    // EIO: the program has closed its side for good.
    ended_ = true;
  }
  bytesRead_ += chunk.size();
  output_ += chunk;
  for (char c : chunk) {
    AddPlain(c);
  }
  // True after a timeout with nothing read, too: callers tell that case by bytesRead_ standing
  // still.
  return !ended_;
}

// Keeps the printable text, dropping escape sequences (CSI, OSC and the like, charset choices).
void PtySession::AddPlain(char c) {
  // escape_ outlives the call, so a sequence split between two reads is still dropped whole.
  // Unsigned, because UTF-8 bytes would be negative in a signed char and fail the test against ' '
  // below.
  auto byte = static_cast<unsigned char>(c);
  switch (escape_) {
    case Escape::Start:
      escape_ = c == '['               ? Escape::Csi
                : c == ']' || c == 'P' ? Escape::String
                : c == '(' || c == ')' ? Escape::Charset
                                       : Escape::None;
      return;
    case Escape::Csi:
      // In ESC [ 2 J the '2' (0x32) is a parameter and 'J' (0x4a) ends the sequence.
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
    std::size_t found = plain_.find(wanted, searchFrom_);
    if (found != std::string::npos) {
      // The next search starts past this match, so a prompt shown twice must be waited for twice;
      // a timeout leaves the position alone.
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
    ssize_t written = write(process_.Master(), bytes.data(), bytes.size());
    if (written < 0 && errno != EINTR) {
      throw std::runtime_error("writing to the terminal failed");
    }
    bytes.remove_prefix(written < 0 ? 0 : static_cast<std::size_t>(written));
  }
}

double PtySession::CpuSeconds() const {
  return TreeCpuSeconds(process_.Pid());
}

long PtySession::ContextSwitches() const {
  return TreeContextSwitches(process_.Pid());
}

long PtySession::PeakResidentKb() const {
  return TreePeakResidentKb(process_.Pid());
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
