#pragma once

#include <termios.h>

#include <optional>

#include "console/ports.h"
#include "terminal/layout.h"
#include "terminal/palette.h"
#include "terminal/terminal.h"
#include "terminal/title.h"

struct screen;  // curses' SCREEN

namespace duo {

// The cell model shown with ncursesw: centred in the terminal, redrawn only where it changed,
// and replaced by a notice while the terminal is too small for it.
class CursesDisplay : public Display {
 public:
  explicit CursesDisplay(const TerminalOptions& options) : options_(options) {}
  CursesDisplay(const CursesDisplay&) = delete;
  CursesDisplay& operator=(const CursesDisplay&) = delete;

  void Show(const Screen& screen) override;
  void Bell() override;
  void ShowDealNumber(std::uint32_t deal) override;

  void Open();
  void Close();
  // Gives the terminal to the shell while the program is stopped, and takes it back after.
  void Suspend();
  void Resume();
  // Takes the terminal's new size and draws the whole screen, or the notice, for it.
  void Resize();
  // The terminal has gone: nothing more is drawn, not even on Close.
  void HangUp() { hungUp_ = true; }

  // Open, and the terminal still there.
  bool Taken() const { return open_ && !hungUp_; }
  // The terminal is large enough for the game.
  bool Fits() const { return placement_.fits; }

 private:
  void SetUpColours();
  void Measure();
  void RedrawAll();
  void DrawChanges();
  void DrawCell(int row, int column, const Cell& cell);
  void DrawNotice();
  void PlaceTheCursor();
  void ShowCursor(bool visible);
  void SilenceStderr();
  void RestoreStderr();

  TerminalOptions options_;
  ::screen* screen_ = nullptr;
  bool open_ = false;
  bool hungUp_ = false;
  termios modes_{};  // the terminal's modes before it was taken over
  bool haveModes_ = false;
  bool unicode_ = false;
  ColourMode mode_ = ColourMode::None;
  PairTable pairs_{0};
  Placement placement_;
  int cursorShown_ = -1;  // as curs_set last set it; -1 before the first time
  Screen model_;
  std::optional<Screen> shown_;  // what the terminal shows of the game, when it shows the game
  int savedStderr_ = -1;
  TerminalTitle title_;
};

}  // namespace duo
