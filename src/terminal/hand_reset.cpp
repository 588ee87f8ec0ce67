#include "terminal/hand_reset.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace duo {
namespace {

// State a signal handler reads: written only while disarmed, by the main thread.
std::atomic<bool> gArmed{false};
static_assert(std::atomic<bool>::is_always_lock_free);
termios gModes{};
// Room for the reset with its padding: a delay of the slowest entries comes to hundreds of pad
// characters at 38400 baud.
std::array<char, 4096> gSequence{};
std::size_t gLength = 0;
std::atomic<bool> gTitleArmed{false};
std::array<char, 64> gTitle{};
std::size_t gTitleLength = 0;
int gOut = -1;  // a descriptor of the terminal's own for writes that never block

constexpr int kWriteTries = 5;
constexpr int kTryMilliseconds = 50;
constexpr std::string_view kPlainReset = "\033[?1049l\033[?25h\033[0m\033[?1l\033>";

// A description of the terminal of its own, so that O_NONBLOCK changes nothing for the shell
// that shares standard output; standard output itself when the terminal cannot be opened again.
int OpenOwnOutput() {
  char name[PATH_MAX];
  if (ttyname_r(STDOUT_FILENO, name, sizeof name) == 0) {
    const int fd = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      return fd;
    }
  }
  return STDOUT_FILENO;
}

// Writes what the terminal takes within a bounded time, on a descriptor that never blocks.
void WriteBounded(int fd, const char* data, std::size_t length) {
  for (int tries = 0; length > 0 && tries < kWriteTries;) {
    const ssize_t written = write(fd, data, length);
    if (written > 0) {
      data += written;
      length -= static_cast<std::size_t>(written);
      continue;
    }
    ++tries;
    if (written < 0 && errno == EAGAIN) {
      pollfd out{fd, POLLOUT, 0};
      poll(&out, 1, kTryMilliseconds);
    } else if (written < 0 && errno != EINTR) {
      return;
    }
  }
}

}  // namespace

void ArmHandReset(const termios& modes, std::string_view sequence) {
  gArmed = false;
  if (gOut < 0) {
    gOut = OpenOwnOutput();
  }
  gModes = modes;
  gLength = std::min(sequence.size(), gSequence.size());
  std::memcpy(gSequence.data(), sequence.data(), gLength);
  gArmed = true;
}

void DisarmHandReset() {
  gArmed = false;
  gTitleArmed = false;
}

void ArmTitlePutBack(std::string_view putBack) {
  gTitleArmed = false;
  gTitleLength = std::min(putBack.size(), gTitle.size());
  // An empty view may have no data at all, which memcpy must not be given.
  if (gTitleLength > 0) {
    std::memcpy(gTitle.data(), putBack.data(), gTitleLength);
  }
  gTitleArmed = gTitleLength > 0;
}

void HandReset() {
  if (!gArmed) {
    return;
  }
  const int saved = errno;
  tcsetattr(STDIN_FILENO, TCSANOW, &gModes);
  // Output stopped with Ctrl-S would hold the sequence back for good: the program is ending, so
  // the output is started again for the shell that comes next. TCOON alone starts only output
  // that TCOOFF stopped.
  tcflow(gOut, TCOOFF);
  tcflow(gOut, TCOON);
  // Standard output shares its description with the shell: O_NONBLOCK is set only for the write.
  const int flags = gOut == STDOUT_FILENO ? fcntl(gOut, F_GETFL) : -1;
  if (flags >= 0) {
    fcntl(gOut, F_SETFL, flags | O_NONBLOCK);
  }
  WriteBounded(gOut, gSequence.data(), gLength);
  if (gTitleArmed) {
    WriteBounded(gOut, gTitle.data(), gTitleLength);
  }
  if (flags >= 0) {
    fcntl(gOut, F_SETFL, flags);
  }
  errno = saved;
}

std::string_view PlainResetSequence() {
  return kPlainReset;
}

}  // namespace duo
