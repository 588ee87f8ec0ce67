#include "xvfb_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <thread>

#include "required_program.h"

namespace duo::e2e {
namespace {

constexpr int kStartMilliseconds = 15000;
constexpr int kFirstMuteDisplay = 4700;
constexpr int kMuteDisplays = 200;

// Xvfb writes the display number it took, then a newline, once it accepts clients.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  pollfd watched{fd, POLLIN, 0};
  // The time limit applies to each wait for a byte, not to the whole number. If the child exits
  // first, read() meets the end of the pipe and the loop ends at once with an empty string.
  while (poll(&watched, 1, kStartMilliseconds) > 0) {
    char c = 0;
    if (read(fd, &c, 1) != 1 || c == '\n') {
      break;
    }
    number += c;
  }
  return number;
}

}  // namespace

XvfbServer::XvfbServer(int width, int height) {
  for (const char* program : {"Xvfb", "xdotool", "xwd"}) {
    RequireProgram(program);
  }
  // Only the end the server writes its number on is left open in it.
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0 || fcntl(ends[1], F_SETFD, 0) != 0) {
    return;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const std::string fd = std::to_string(ends[1]);
  try {
    process_ = std::make_unique<test::Process>(
        test::Process::Start{.command = {.argv = {"Xvfb", "-displayfd", fd, "-screen", "0", screen,
                                                  "-nolisten", "tcp", "-noreset"}},
                             .out = test::kNull,
                             .err = test::kNull});
  } catch (const std::exception&) {
    // No server: no display.
  }
  close(ends[1]);
  const std::string number = ReadDisplayNumber(ends[0]);
  close(ends[0]);
  if (!number.empty()) {
    display_ = ":" + number;
  }
}

XvfbServer::~XvfbServer() {
  if (process_) {
    process_->Stop(SIGTERM);
  }
}

void XvfbServer::Kill() {
  if (process_) {
    process_.reset();  // killed and reaped
    // A killed server leaves its socket and its lock, which its ordinary end removes.
    if (!display_.empty()) {
      const std::string number = display_.substr(1);
      unlink(("/tmp/.X11-unix/X" + number).c_str());
      unlink(("/tmp/.X" + number + "-lock").c_str());
    }
  }
}

bool WindowManager::Installed() {
  return std::system("command -v evilwm >/dev/null 2>&1") == 0;
}

namespace {

// A window manager that follows the desktop rules names its own window on the root.
bool WindowManagerNamed(Display* x) {
  const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* value = nullptr;
  XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                     &after, &value);
  if (value != nullptr) {
    XFree(value);
  }
  return count == 1;
}

}  // namespace

WindowManager::WindowManager(const std::string& display) : display_(display) {
  // "fixed" is the one font every X server has built in.
  try {
    process_ = std::make_unique<test::Process>(
        test::Process::Start{.command = {.argv = {"evilwm", "-display", display, "-fn", "fixed"}},
                             .out = test::kNull,
                             .err = test::kNull});
  } catch (const std::exception&) {
    return;
  }
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) {
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!(running_ = WindowManagerNamed(x)) && std::chrono::steady_clock::now() < deadline &&
         process_->Running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  XCloseDisplay(x);
}

WindowManager::~WindowManager() {
  if (process_) {
    process_->Stop(SIGTERM);
  }
}

void WindowManager::Close(unsigned long window) const {
  Display* x = XOpenDisplay(display_.c_str());
  if (x == nullptr) {
    return;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "_NET_CLOSE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = 2;  // from a pager or a task bar, in the user's name
  XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  XCloseDisplay(x);
}

// Xlib on Linux reaches display N first at the abstract socket "/tmp/.X11-unix/XN", which
// leaves no file behind; a number with an X server's socket file is taken by a real server.
MuteXServer::MuteXServer() {
  for (int number = kFirstMuteDisplay; number < kFirstMuteDisplay + kMuteDisplays; ++number) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    if (access(path.c_str(), F_OK) == 0) {
      continue;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path + 1, sizeof(address.sun_path) - 2);
    // An abstract name starts with a zero byte and has no terminator, so the length alone bounds
    // it: for X4700 that is the offset of sun_path, plus 1, plus 20 characters.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, 16) == 0) {
      fd_ = fd;
      display_ = ":" + std::to_string(number);
      return;
    }
    close(fd);
  }
}

MuteXServer::~MuteXServer() {
  if (fd_ >= 0) {
    close(fd_);
  }
}

}  // namespace duo::e2e
