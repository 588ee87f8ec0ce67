#include "tmux_session.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/process.h"

namespace duo::e2e {
namespace {

struct Output {
  std::string text;
  int status = -1;
};

// Runs a program with no shell in between, so nothing needs quoting; its stdout comes back.
Output RunTool(const std::vector<std::string>& arguments) {
  // The server is started by the first command and keeps this environment: it must read UTF-8
  // from the pane whatever the test runner's locale, and must not nest in an outer tmux.
  const test::Finished run = test::RunToEnd(
      {.command = {.argv = arguments, .environment = {"LANG=C.UTF-8"}, .unset = {"LC_ALL", "TMUX"}},
       .err = test::kInherit});
  return {run.out, run.status.value_or(-1)};
}

pid_t ParsePid(const std::string& text) {
  const long pid = std::strtol(text.c_str(), nullptr, 10);
  return pid > 1 ? static_cast<pid_t>(pid) : -1;
}

// Gone: reaped here, or no longer there for a process that is not this one's child.
bool Gone(pid_t pid) {
  const pid_t reaped = waitpid(pid, nullptr, WNOHANG);
  if (reaped == pid) {
    return true;
  }
  return reaped < 0 && errno == ECHILD && kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

void WaitForExit(pid_t pid) {
  if (pid <= 1) {
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Gone(pid)) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TmuxSession::TmuxSession(const std::string& directory, const std::string& command, int columns,
                         int rows)
    : socket_(directory + "/tmux.sock") {
  // The server leaves its starter at once; as a subreaper this process inherits it, and the
  // programs of its panes after it, and can wait for them before removing their files.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  // No status line (it would take a row of the 25), and a size that only the test changes. The
  // shell that runs the pane's command is named, since tmux's own choice (SHELL, else the login
  // shell) fails for a user such as a build machine's, whose login shell is nologin.
  std::string config = directory + "/tmux.conf";
  // (window-size in the file itself stops tmux 3.3 from starting, so it is set afterwards.)
  std::ofstream(config) << "set -g status off\n"
                           "set -g default-shell /bin/sh\n"
                           "set -g default-terminal tmux-256color\n";
  Output started = RunTool({"tmux", "-u", "-S", socket_, "-f", config, "new-session", "-d", "-x",
                            std::to_string(columns), "-y", std::to_string(rows), command, ";",
                            "set", "-g", "window-size", "manual"});
  EXPECT_EQ(started.status, 0) << "tmux did not start";
  const std::string pids = Run({"display-message", "-p", "#{pid} #{pane_pid}"});
  server_ = ParsePid(pids);
  pane_ = ParsePid(pids.substr(pids.find(' ') + 1));
}

TmuxSession::~TmuxSession() {
  KillServer();
}

std::string TmuxSession::Run(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"tmux", "-S", socket_});
  return RunTool(arguments).text;
}

void TmuxSession::SendText(std::string_view text) {
  Run({"send-keys", "-l", std::string(text)});
}

void TmuxSession::SendKeys(const std::vector<std::string>& names) {
  std::vector<std::string> arguments{"send-keys"};
  arguments.insert(arguments.end(), names.begin(), names.end());
  Run(arguments);
}

Snapshot TmuxSession::Capture() {
  std::string text = Run({"display-message", "-p",
                          "#{pane_width} #{pane_height} #{cursor_x} #{cursor_y} #{cursor_flag} "
                          "#{alternate_on} #{keypad_cursor_flag} #{keypad_flag}",
                          ";", "capture-pane", "-p", "-e", "-N"});
  Snapshot snapshot;
  std::size_t firstLine = text.find('\n');
  if (firstLine == std::string::npos) {
    return snapshot;
  }
  std::istringstream state(text.substr(0, firstLine));
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  int cursorFlag = 0;
  int alternate = 0;
  int keypadCursor = 0;
  int keypad = 0;
  state >> width >> height >> x >> y >> cursorFlag >> alternate >> keypadCursor >> keypad;
  snapshot.raw = text.substr(firstLine + 1);
  snapshot.grid = ParseCapture(snapshot.raw, height, width);
  snapshot.cursorRow = y + 1;
  snapshot.cursorColumn = x + 1;
  snapshot.cursorVisible = cursorFlag != 0;
  snapshot.alternateScreen = alternate != 0;
  snapshot.keypadApplication = keypadCursor != 0 || keypad != 0;
  return snapshot;
}

void TmuxSession::Resize(int columns, int rows) {
  Run({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

void TmuxSession::LogOutput(const std::string& path) {
  Run({"pipe-pane", "-o", "cat > '" + path + "'"});
}

std::string TmuxSession::PaneTty() {
  std::string tty = Run({"display-message", "-p", "#{pane_tty}"});
  return tty.substr(0, tty.find('\n'));
}

std::string TmuxSession::PaneTitle() {
  std::string title = Run({"display-message", "-p", "#{pane_title}"});
  return title.substr(0, title.find('\n'));
}

void TmuxSession::KillServer() {
  if (alive_) {
    Run({"kill-server"});
    alive_ = false;
    WaitForExit(server_);
    WaitForExit(pane_);
  }
}

}  // namespace duo::e2e
