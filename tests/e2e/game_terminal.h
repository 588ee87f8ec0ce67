#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model_screen.h"
#include "tmux_session.h"

namespace duo::e2e {

struct Launch {
  std::vector<std::string> arguments{};
  std::vector<std::string> environment{};  // NAME=VALUE, for the game only
  std::string lang = "C.UTF-8";
  std::string term = "tmux-256color";
  bool inputFromNull = false;
  std::string redirection{};  // a shell redirection for the game, such as 0>/dev/tty
  bool detached = false;      // in a session of its own: the terminal is not its controlling one
  bool logOutput = false;     // every byte the pane gets from the start kept in "pane.bytes"
};

// The built program started from an interactive shell in an 80 x 25 tmux pane, the time of day
// fixed at 12:34:56.50. The shell records the terminal modes before and after the run, the
// game's pid, its stderr and its exit status in a directory of the test's own.
class GameTerminal {
 public:
  explicit GameTerminal(const Launch& launch = {});
  ~GameTerminal();
  GameTerminal(const GameTerminal&) = delete;
  GameTerminal& operator=(const GameTerminal&) = delete;

  TmuxSession& tmux() { return *tmux_; }
  Snapshot Capture() { return tmux_->Capture(); }

  // Polls the pane every 20 ms until `ready` holds or the deadline passes. Never a fixed sleep:
  // a loaded machine only makes it wait longer.
  bool WaitFor(const std::function<bool(const Snapshot&)>& ready, Snapshot* last = nullptr,
               double seconds = kDeadlineSeconds);
  // Waits until the pane shows, cell for cell, the model's screen (with the cursor where the
  // model's is, when it waits at a question).
  testing::AssertionResult WaitForScreen(const ModelRun& model,
                                         const Expectation& expectation = {});

  // Types `keys` (the scripted keyboard's notation) into the game.
  void Type(std::string_view keys);
  // Waits until the keys sent so far have left the terminal's input queue: the game has read
  // them, although nothing on the screen may show it.
  bool WaitForKeysTaken();
  // Types a command line into the shell the game was started from.
  void Shell(std::string_view line);

  std::optional<int> WaitForStatus();
  std::optional<int> GamePid();
  std::string ReadFile(const std::string& name) const;
  void RemoveFile(const std::string& name) const;
  // After the program has ended: the shell is back on the main screen with the cursor shown, the
  // keypad in its normal mode and the terminal modes exactly as they were before the program
  // started.
  testing::AssertionResult ShellRestored();

  const std::string& directory() const { return directory_; }
  static constexpr double kDeadlineSeconds = 15;

 private:
  void WriteRunScript(const Launch& launch) const;
  std::string directory_;
  std::optional<TmuxSession> tmux_;
};

// A run of the game with the keys typed so far, checked step by step against the model.
class Play {
 public:
  // `deal`: the model's first deal, for a program started with --deal.
  explicit Play(GameTerminal& terminal, Expectation expectation = {},
                std::optional<std::uint32_t> deal = std::nullopt)
      : terminal_(terminal), expectation_(expectation), deal_(deal) {}

  // Waits for the screen the model shows after the keys so far.
  testing::AssertionResult Shows();
  // Types `keys`, then waits for the model's screen after them.
  testing::AssertionResult Type(std::string_view keys);
  // The two halves of Type, for a look at the pane in between.
  void Send(std::string_view keys);
  // When the screen after the keys looks the same as the one before (a refused claim comes back
  // to the same question), first waits for the pane to change, so that the step is not taken as
  // done before the program has even seen the keys.
  testing::AssertionResult Settle();
  // ENTER at every question until the model shows "Another game (Y/N) ".
  testing::AssertionResult PassUntilGameOver();

  const std::string& keys() const { return keys_; }
  ModelRun Model() const { return RunModel(keys_, deal_); }

 private:
  GameTerminal& terminal_;
  Expectation expectation_;
  std::optional<std::uint32_t> deal_;
  std::string keys_;
  Screen before_;
};

// Whether the model screen shows `text` on `row` from `column`.
bool ModelShows(const Screen& screen, int row, int column, std::string_view text);

}  // namespace duo::e2e
