// The terminal display on a pseudo-terminal of its own, in a child process (curses and the
// standard descriptors are the whole process's): the bytes an update writes, read from the
// terminal's other side.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <csignal>

#include "cli/options.h"
#include "terminal/signal_responder.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_keyboard.h"

namespace duo {
namespace {

constexpr char kMark[] = "<update>";

// A 25 x 80 pseudo-terminal: its master, and the name of its other end in `slave`; -1 when
// none can be had.
int OpenTerminal(std::string& slave) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    return -1;
  }
  slave = ptsname(master);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ioctl(master, TIOCSWINSZ, &size);
  return master;
}

// In the child: a session of its own with `slave` as its three standard streams and TERM `type`.
void TakeTerminal(const std::string& slave, const char* type) {
  setsid();
  const int terminal = open(slave.c_str(), O_RDWR);
  dup2(terminal, STDIN_FILENO);
  dup2(terminal, STDOUT_FILENO);
  dup2(terminal, STDERR_FILENO);
  close(terminal);
  setenv("TERM", type, 1);
}

// Runs `show` on a TerminalDisplay opened on a 25 x 80 terminal of `type`, and returns what the
// terminal got after the display was opened (everything `show` wrote, kMark where it asked for
// one).
std::string Written(
    const char* type,
    const std::function<void(TerminalDisplay&, const std::function<void()>&)>& show) {
  std::string slave;
  const int master = OpenTerminal(slave);
  if (master < 0) {
    return "no pseudo-terminal";
  }
  const pid_t child = fork();
  if (child == 0) {
    close(master);
    TakeTerminal(slave, type);
    TerminalDisplay display{Options{}};
    display.Open();
    auto mark = [] { [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, kMark, sizeof kMark - 1); };
    mark();
    show(display, mark);
    display.Close();
    _exit(0);
  }
  std::string bytes;
  for (;;) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 5000) <= 0) {
      break;
    }
    char buffer[4096];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) {
      break;  // the child has gone, and with it the terminal's last holder
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  waitpid(child, nullptr, 0);
  close(master);
  const std::size_t opened = bytes.find(kMark);
  return opened == std::string::npos ? "never opened" : bytes.substr(opened + sizeof kMark - 1);
}

// The update written between the first two marks.
std::string Update(const std::string& written) {
  const std::size_t from = written.find(kMark);
  const std::size_t to = written.find(kMark, from + 1);
  return to == std::string::npos ? "" : written.substr(from, to - from);
}

// The cursor, shown at a question, is hidden before the cards the next update draws: no cursor
// is seen running over them.
TEST(TerminalDisplay, AnUpdateWithoutTheCursorHidesItFirst) {
  Screen asking;
  asking.cursorVisible = true;
  asking.cursorRow = 14;
  asking.cursorColumn = 26;
  Screen dealing = asking;
  dealing.cursorVisible = false;
  for (int column = 1; column <= 7; ++column) {
    dealing.At(5, column) = Cell{'#', 4, 7};
  }
  const std::string written = Written("xterm", [&](TerminalDisplay& display, const auto& mark) {
    display.Show(asking);
    mark();
    display.Show(dealing);
    mark();
  });
  const std::string update = Update(written);
  ASSERT_FALSE(update.empty()) << written;
  const std::size_t hidden = update.find("\033[?25l");
  ASSERT_NE(hidden, std::string::npos) << "the cursor stays lit:" << update;
  EXPECT_LT(hidden, update.find("#######")) << "hidden only after the cards";
}

// The bottom right corner of a terminal without the wrap's pause is left alone: it would scroll.
// Grown to 30 x 100, the terminal takes the game in its middle, and the cell that was its corner
// is an ordinary cell now, drawn.
TEST(TerminalDisplay, OnlyTheTerminalsOwnCornerIsLeftAloneAfterAResize) {
  Screen before;
  Screen corner = before;
  corner.At(25, 80) = Cell{'Z', 7, 0};
  const std::string unmoved = Written("ansi", [&](TerminalDisplay& display, const auto& mark) {
    display.Show(before);
    mark();
    display.Show(corner);
    mark();
  });
  EXPECT_EQ(Update(unmoved).find('Z'), std::string::npos) << unmoved;

  Screen after = before;
  after.At(23, 70) = Cell{'Z', 7, 0};
  const std::string written = Written("ansi", [&](TerminalDisplay& display, const auto& mark) {
    display.Show(before);
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 100;
    ioctl(STDOUT_FILENO, TIOCSWINSZ, &size);
    display.Repaint();
    mark();
    display.Show(after);
    mark();
  });
  EXPECT_NE(Update(written).find('Z'), std::string::npos) << written;
}

// The terminal closes while the game waits for a key, with no hang-up signal (the game is not
// in the terminal's session, or ignores it): the input ends, and the terminal is no longer the
// game's to draw on or to give back through curses.
TEST(TerminalDisplay, ATerminalClosedUnderTheWaitEndsTheInputAndIsLetGo) {
  std::string slave;
  const int master = OpenTerminal(slave);
  ASSERT_GE(master, 0);
  const pid_t child = fork();
  if (child == 0) {
    close(master);  // the parent's alone, so that its close is the terminal's
    signal(SIGHUP, SIG_IGN);
    TakeTerminal(slave, "xterm");
    TerminalDisplay display{Options{}};
    display.Open();
    display.Show(Screen{});
    [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, kMark, sizeof kMark - 1);
    SignalResponder responder(display);
    TerminalKeyboard keyboard(responder, display);
    const bool ended = keyboard.NextKey().kind == Key::Kind::End;
    _exit(ended ? (display.Taken() ? 2 : 0) : 1);
  }
  std::string bytes;
  while (bytes.find(kMark) == std::string::npos) {
    pollfd ready{master, POLLIN, 0};
    char buffer[4096];
    const ssize_t got = poll(&ready, 1, 5000) > 0 ? read(master, buffer, sizeof buffer) : -1;
    if (got <= 0) {
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  close(master);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the input did not end; 2: the terminal is still held";
}

}  // namespace
}  // namespace duo
