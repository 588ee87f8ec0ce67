#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "pane_grid.h"

namespace duo::e2e {

// What the pane shows at one moment.
struct Snapshot {
  std::string raw;  // capture-pane -p -e -N output
  PaneGrid grid;
  int cursorRow = 0;  // from 1
  int cursorColumn = 0;
  bool cursorVisible = false;
  bool alternateScreen = false;
  bool keypadApplication = false;  // the cursor keys or the keypad in application mode
};

// Waits until process `pid` has ended (and reaps it when it is the caller's child); after a few
// seconds it is killed. The test process is made a subreaper by TmuxSession, so that tmux's
// server and what ran in its panes come back to it to be waited for.
void WaitForExit(pid_t pid);

// A tmux server of its own (its socket in `directory`) with one window running `command`.
class TmuxSession {
 public:
  TmuxSession(const std::string& directory, const std::string& command, int columns, int rows);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  void SendText(std::string_view text);                  // typed as it is
  void SendKeys(const std::vector<std::string>& names);  // tmux key names: Enter, C-c, F1, ...
  Snapshot Capture();
  void Resize(int columns, int rows);
  // Copies every byte the pane's programs write from now on into the file at `path`.
  void LogOutput(const std::string& path);
  // The terminal device the pane's programs read from.
  std::string PaneTty();
  // The title the pane's programs have set (tmux starts it as the host name).
  std::string PaneTitle();
  // Closes the terminal: the server and its pane go away as when a terminal window is closed;
  // returns once both have ended.
  void KillServer();

 private:
  std::string Run(std::vector<std::string> arguments);
  std::string socket_;
  bool alive_ = true;
  pid_t server_ = -1;
  pid_t pane_ = -1;
};

}  // namespace duo::e2e
