#include "terminal/curses_keyboard.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "terminal/signals.h"

namespace duo {

Key CursesKeyboard::NextKey() {
  for (;;) {
    responder_.Respond();
    if (!display_.Taken()) {
      return {Key::Kind::End};
    }
    wint_t read = 0;
    const int status = wget_wch(stdscr, &read);  // never blocks: the window is in nodelay mode
    if (status == ERR) {
      escapes_.Interrupt();  // nothing followed at once: an ESC was the Escape key itself
      if (WaitForInput() == Wait::Ended) {
        return {Key::Kind::End};
      }
      continue;
    }
    const KeyInput input{status == KEY_CODE_YES, static_cast<unsigned>(read)};
    if ((input.function && input.value == KEY_RESIZE) || escapes_.Swallows(input) ||
        !display_.Fits()) {
      continue;
    }
    return DecodeKey(input);
  }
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
    return Wait::Ended;
  }
  int waiting = 0;
  // Readable with nothing to read: the end of input, which would otherwise wake every poll.
  if ((watched[0].revents & POLLIN) != 0 && ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 &&
      waiting == 0) {
    return Wait::Ended;
  }
  return Wait::Again;
}

}  // namespace duo
