#pragma once

#include <memory>
#include <string>

#include "support/process.h"

namespace duo::e2e {

// An X server of the test's own (Xvfb, one screen of width x height at 24 bits, no window
// manager) on a display number it picks itself among the free ones.
class XvfbServer {
 public:
  XvfbServer(int width, int height);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // ":N", or empty when the server did not start.
  const std::string& display() const { return display_; }
  // Ends the server now, as a crash or a closed session does.
  void Kill();

 private:
  std::unique_ptr<test::Process> process_;
  std::string display_;
};

// A light window manager (evilwm) on a display, as a desktop has one: it frames the windows and
// carries out other programs' requests to close one.
class WindowManager {
 public:
  explicit WindowManager(const std::string& display);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // Whether it runs and has named itself on the root window.
  bool Running() const { return running_; }
  // Asks it to close `window` (_NET_CLOSE_WINDOW, as a pager's or a task bar's close does); it
  // asks the window's program in turn (WM_DELETE_WINDOW).
  void Close(unsigned long window) const;
  static bool Installed();

 private:
  std::string display_;
  std::unique_ptr<test::Process> process_;
  bool running_ = false;
};

// An X display that takes every connection and never answers one: a socket of the display's
// name that listens and never accepts.
class MuteXServer {
 public:
  MuteXServer();
  ~MuteXServer();
  MuteXServer(const MuteXServer&) = delete;
  MuteXServer& operator=(const MuteXServer&) = delete;

  // ":N", or empty when no free display number was found.
  const std::string& display() const { return display_; }

 private:
  int fd_ = -1;
  std::string display_;
};

}  // namespace duo::e2e
