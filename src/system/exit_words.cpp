#include "system/exit_words.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "console/exit_status.h"
#include "system/signals.h"
#include "system/system_time.h"

namespace duo {
namespace {

// A description of a pipe or terminal of the program's own, so that O_NONBLOCK changes nothing
// for the programs that share the descriptor's; -1 where none can be had (a socket, no /proc).
int OwnNonBlockingDescription(int fd) {
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  return open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

class Writer {
 public:
  explicit Writer(int fd) : fd_(fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || S_ISREG(status.st_mode) || S_ISBLK(status.st_mode) ||
        (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
      return;  // written as it is: a file never waits for another program, and a closed output
               // (system/standard_descriptors.h) must fail as it would
    }
    socket_ = S_ISSOCK(status.st_mode);
    if (!socket_) {
      own_ = OwnNonBlockingDescription(fd);
    }
    waits_ = socket_ || own_ >= 0;
  }
  ~Writer() {
    if (own_ >= 0) {
      close(own_);
    }
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  int fd() const { return own_ >= 0 ? own_ : fd_; }
  // Whether a write gives EAGAIN rather than block.
  bool Waits() const { return waits_; }
  ssize_t Write(std::string_view text) const {
    if (socket_) {
      return send(fd_, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    return write(fd(), text.data(), text.size());
  }

 private:
  int fd_;
  int own_ = -1;
  bool socket_ = false;
  bool waits_ = false;
};

// Waits until `fd` takes more, a signal comes or the deadline passes.
void WaitToWrite(int fd, double left) {
  const timespec timeout = RelativeTimeout(left);
  std::array<pollfd, 2> watched = {pollfd{fd, POLLOUT, 0}, pollfd{SignalWakeFd(), POLLIN, 0}};
  if (ppoll(watched.data(), watched.size(), &timeout, nullptr) > 0 && watched[1].revents != 0) {
    DrainSignalWake();  // the count says whether it was an ending signal
  }
}

bool IsSignalStatus(int status) {
  return status > kSignalStatusBase;
}

std::string ErrorText(const BoundedWrite& write) {
  if (write.end == BoundedWrite::End::Stalled) {
    return "the output took nothing for a second";
  }
  return write.error != 0 ? std::strerror(write.error) : "nothing written";
}

}  // namespace

BoundedWrite WriteBefore(int fd, std::string_view text, double deadline, unsigned endingsBefore) {
  const Writer writer(fd);
  while (!text.empty()) {
    if (const EndingCount endings = EndingsSoFar(); endings.count != endingsBefore) {
      return {BoundedWrite::End::Signalled, 0, endings.latest};
    }
    const ssize_t written = writer.Write(text);
    if (written > 0) {
      text.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0 && errno == EAGAIN && writer.Waits()) {
      const double left = deadline - SteadySeconds();
      if (left <= 0) {
        return {BoundedWrite::End::Stalled, EAGAIN, 0};
      }
      WaitToWrite(writer.fd(), left);
      continue;
    }
    return {BoundedWrite::End::Refused, written < 0 ? errno : ENOSPC, 0};
  }
  return {};
}

int SayExitWords(const ExitWords& words, int status, double seconds) {
  const double deadline = SteadySeconds() + seconds;
  const unsigned endings = EndingsSoFar().count;
  const auto say = [&](int fd, const std::string& text) {
    return WriteBefore(fd, text, deadline, endings);
  };
  if (auto notice = say(STDERR_FILENO, words.notice); notice.end == BoundedWrite::End::Signalled) {
    return SignalStatus(notice.signal);
  }
  if (status != kHangUpStatus) {
    const BoundedWrite lines = say(STDOUT_FILENO, words.dealLines);
    if (lines.end == BoundedWrite::End::Signalled) {
      return SignalStatus(lines.signal);
    }
    const int brokenPipe = lines.error == EPIPE ? BrokenPipeStatus() : 0;
    if (lines.end != BoundedWrite::End::Written && !IsSignalStatus(status)) {
      status = brokenPipe != 0 ? brokenPipe : kFailureStatus;
    }
    if (lines.end != BoundedWrite::End::Written && brokenPipe == 0) {
      say(STDERR_FILENO, "duo-drop: write error: " + ErrorText(lines) + "\n");
    }
  }
  if (auto complaint = say(STDERR_FILENO, words.complaint);
      complaint.end == BoundedWrite::End::Signalled) {
    return SignalStatus(complaint.signal);
  }
  return status;
}

}  // namespace duo
