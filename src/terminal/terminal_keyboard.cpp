#include "terminal/terminal_keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "system/signals.h"
#include "terminal/terminfo.h"

namespace duo {

namespace {

// How long the rest of an escape sequence or of a character may take to come, as curses' own
// escape delay does it.
constexpr int kSequencePauseMs = 25;

}  // namespace

Key TerminalKeyboard::NextKey() {
  for (;;) {
    responder_.Respond();
    if (!display_.Taken()) {
      return {Key::Kind::End};
    }
    if (const std::optional<unsigned> input = Filter().Pop()) {
      if (!display_.Fits()) {
        continue;
      }
      return DecodeKey(*input);
    }
    if (next_ < end_) {
      Filter().Push(bytes_[next_++]);
      continue;
    }
    const Wait wait = WaitForInput();
    if (wait == Wait::Ended) {
      return {Key::Kind::End};
    }
    if (wait == Wait::Paused) {
      Filter().Interrupt();  // nothing followed at once
    }
  }
}

void TerminalKeyboard::DropTypedKeys() {
  if (!display_.Taken()) {
    return;
  }
  tcflush(STDIN_FILENO, TCIFLUSH);
  next_ = 0;
  end_ = 0;
  filter_.reset();
}

InputFilter& TerminalKeyboard::Filter() {
  if (!filter_) {
    filter_.emplace(display_.Utf8(), KeyStrings());
  }
  return *filter_;
}

TerminalKeyboard::Wait TerminalKeyboard::WaitForInput() {
  // The rest of a sequence, of a key string or of a character is waited for a moment only: a
  // lone ESC is the Escape key, and must not eat the key typed after it.
  const int timeout = Filter().Pending() ? kSequencePauseMs : -1;
  std::array<pollfd, 2> watched{{{STDIN_FILENO, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}}};
  const int ready = poll(watched.data(), watched.size(), timeout);
  if (ready < 0) {
    return errno == EINTR ? Wait::Again : Wait::Ended;
  }
  if (ready == 0) {
    return Wait::Paused;
  }
  if (watched[1].revents != 0) {
    DrainSignalWake();
    return Wait::Again;
  }
  if ((watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
    display_.HangUp();  // the terminal has gone: it is given back without waiting on it
    return Wait::Ended;
  }
  if ((watched[0].revents & POLLIN) == 0) {
    return Wait::Again;
  }
  // Readable: a read of nothing is the end of input, and one that fails (input that cannot be
  // read, a terminal taken from the program) would fail again at once: the end rather than a loop.
  const ssize_t got = read(STDIN_FILENO, bytes_.data(), bytes_.size());
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
    return Wait::Again;
  }
  if (got <= 0) {
    return Wait::Ended;
  }
  next_ = 0;
  end_ = static_cast<std::size_t>(got);
  return Wait::Again;
}

}  // namespace duo
