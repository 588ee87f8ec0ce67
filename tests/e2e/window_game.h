#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model_screen.h"
#include "support/process.h"
#include "window_picture.h"

namespace duo::e2e {

struct WindowLaunch {
  std::vector<std::string> arguments{};
  std::string display;   // DISPLAY for the game; empty leaves it unset
  std::string output{};  // the file for standard output; empty: one of the run's, see Output()
  // Standard output a pipe whose reader is gone, with SIGPIPE ignored as `trap '' PIPE` leaves
  // it: the deal lines' write fails.
  bool brokenPipeIgnored = false;
  std::vector<std::string> environment{};  // more NAME=value settings
  // One of the standard descriptors 0 to 2 closed; -1 for none. The time of day is then the
  // real one: the library that fixes it takes the closed descriptor before the program starts.
  int closed = -1;
};

// The built program started with no terminal (standard input from /dev/null, output and errors
// to files), the time of day fixed at 12:34:56.50 (but with a descriptor closed), SDL's dummy
// audio driver; keys typed with
// xdotool, screenshots taken with xwd.
class WindowGame {
 public:
  explicit WindowGame(const WindowLaunch& launch);
  ~WindowGame();
  WindowGame(const WindowGame&) = delete;
  WindowGame& operator=(const WindowGame&) = delete;

  // Waits until the game's window is mapped, and gives it the keyboard.
  bool FindWindow();
  // Types `keys` (the scripted keyboard's notation: '\r' ENTER, '\b' Backspace; '\n' is sent as
  // the keypad's Enter).
  void Type(std::string_view keys);
  // Presses keys by their X names (F5, Left, ...).
  void Press(const std::vector<std::string>& names);
  std::optional<Picture> Screenshot();
  // Sizes the window as a window manager does when the player drags its corner.
  void Resize(int width, int height);
  // Closes the window as a window manager's close button does (WM_DELETE_WINDOW).
  void Close();
  // Destroys the window from another program, as `xdotool windowclose` or a session's end does.
  void Destroy();
  // The window's X id, once found.
  unsigned long Id() const { return std::stoul(window_); }
  // The program's process.
  pid_t Pid() const { return process_->Pid(); }
  void Signal(int signal);
  // The exit status, once the program has ended within `seconds`.
  std::optional<int> WaitForStatus(double seconds = kDeadlineSeconds);
  std::string Errors() const { return ReadFile("stderr"); }
  std::string Output() const { return ReadFile("stdout"); }
  std::string Title();
  // The program's HOME, of the test's own.
  const std::string& home() const { return directory_; }

  // Waits until the window shows, pixel for pixel, the model's screen rasterized and scaled as
  // the window scales it; when the model waits at a question, with the cursor's underline lit
  // in the cursor's cell (it blinks).
  testing::AssertionResult WaitForScreen(const ModelRun& model);

  static constexpr double kDeadlineSeconds = 15;

 private:
  std::string Xdotool(const std::string& arguments);
  std::string ReadFile(const std::string& name) const;  // one of the files the program wrote
  std::string directory_;
  std::string display_;
  std::string window_;
  std::unique_ptr<test::Process> process_;
};

// A run of the game in the window with the keys typed so far, checked against the model.
class WindowPlay {
 public:
  explicit WindowPlay(WindowGame& game, std::optional<std::uint32_t> firstDeal = std::nullopt)
      : game_(game), firstDeal_(firstDeal) {}
  testing::AssertionResult Shows() { return game_.WaitForScreen(Model()); }
  ModelRun Model() const { return RunModel(keys_, firstDeal_); }
  // Types `keys`, then waits for the model's screen after them.
  testing::AssertionResult Type(std::string_view keys) {
    keys_ += keys;
    game_.Type(keys);
    return Shows();
  }
  const std::string& keys() const { return keys_; }

 private:
  WindowGame& game_;
  std::optional<std::uint32_t> firstDeal_;
  std::string keys_;
};

}  // namespace duo::e2e
