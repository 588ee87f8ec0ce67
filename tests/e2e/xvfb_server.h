#pragma once

#include <sys/types.h>

#include <string>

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
  pid_t pid_ = -1;
  std::string display_;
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
