#include "terminal/curses_keyboard.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "terminal/signals.h"
#include "terminal/terminfo.h"

namespace duo {

Key CursesKeyboard::NextKey() {
  for (;;) {
    responder_.Respond();
    if (!display_.Taken()) {
      return {Key::Kind::End};
    }
    // Bytes, not wget_wch's characters: wget_wch drops the byte after an invalid one with it.
    // Never blocks: the window is in nodelay mode.
    const int got = wgetch(stdscr);
    if (got == ERR) {
      Filter().Interrupt();  // nothing followed at once
      if (WaitForInput() == Wait::Ended) {
        return {Key::Kind::End};
      }
      continue;
    }
    fruitless_ = false;
    const std::optional<KeyInput> input =
        Filter().Take({got >= KEY_MIN, static_cast<unsigned>(got)});
    if (!input || (input->function && input->value == KEY_RESIZE) || !display_.Fits()) {
      continue;
    }
    return DecodeKey(*input);
  }
}

void CursesKeyboard::DropTypedKeys() {
  if (!display_.Taken()) {
    return;
  }
  flushinp();
  tcflush(STDIN_FILENO, TCIFLUSH);
  filter_.reset();
}

InputFilter& CursesKeyboard::Filter() {
  if (!filter_) {
    filter_.emplace(display_.Utf8(), MouseKeyStartsSgrReport());
  }
  return *filter_;
}

CursesKeyboard::Wait CursesKeyboard::WaitForInput() {
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
  if (poll(watched, 2, -1) < 0) {
    return errno == EINTR ? Wait::Again : Wait::Ended;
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
  // A key costs no look of its own: only a wake that curses read nothing after is looked into.
  if (!fruitless_) {
    fruitless_ = true;
    return Wait::Again;
  }
  // A read that fails now (input that cannot be read, a terminal taken from the program) fails
  // again at once: the end of input rather than a loop. A read of nothing takes no key.
  char none = 0;
  if (read(STDIN_FILENO, &none, 0) < 0 && errno != EINTR && errno != EAGAIN) {
    return Wait::Ended;
  }
  int waiting = 0;
  // Readable with nothing to read: the end of input, which would otherwise wake every poll.
  if (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0) {
    return Wait::Ended;
  }
  return Wait::Again;
}

}  // namespace duo
