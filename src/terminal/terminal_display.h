#pragma once

// The terminal front's display: the Console's screen drawn on the terminal through curses and
// the program's own cell writer.

#include <termios.h>

#include <cstdint>
#include <cstdio>
#include <optional>

#include "console/ports.h"
#include "terminal/cell_writer.h"
#include "terminal/layout.h"
#include "terminal/palette.h"
#include "terminal/row_diff.h"
#include "terminal/terminal.h"
#include "terminal/title.h"

struct screen;  // curses' SCREEN

namespace duo {

// The cell model shown with ncursesw: centred in the terminal, redrawn only where it changed,
// and replaced by a notice while the terminal is too small for it. Curses sets the terminal up
// and draws it whole (at the start, after a resize or a stop); what changes between is written
// by a CellWriter in one write per update, since curses ends every update with a reset of the
// colours and starts the next by setting them again.
class TerminalDisplay : public Display {
 public:
  explicit TerminalDisplay(const Options& options) : options_(options) {}
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  void Show(const Screen& screen) override;
  void ShowRows(const Screen& screen, std::uint32_t changedRows) override;
  void Bell() override;
  void ShowDealNumber(std::uint32_t deal) override;

  void Open();
  void Close();
  // Gives the terminal to the shell while the program is stopped, and takes it back after.
  void Suspend();
  void Resume();
  // Takes the terminal's size and draws the whole screen, or the notice, anew for it, changed or
  // not: after a resize or a stop the terminal may have lost what it showed.
  void Repaint();
  // The terminal has gone, or must not be waited on: nothing more is drawn through curses, and
  // Close gives it back by hand.
  void HangUp() { hungUp_ = true; }
  // The program ends while stopped: the shell has the terminal, as Suspend gave it, and Close
  // writes nothing more to it.
  void LeaveToShell() { hungUp_ = true; }

  // Open, and the terminal still there.
  bool Taken() const { return open_ && !hungUp_; }
  // The terminal is large enough for the game.
  bool Fits() const { return placement_.fits; }
  // The locale's character set is UTF-8, so typed characters come as UTF-8.
  bool Utf8() const { return utf8_; }

 private:
  void SetUpColours();
  void Measure();
  void RedrawAll();
  void DrawAll();
  void DrawChangedRows(std::uint32_t rows);
  void DrawRow(int row);
  RowPlace RowPlaceNow() const;
  void DrawCell(int row, int column, const Cell& cell);
  void DrawNotice();
  void PlaceTheCursor();
  void MoveTheCursor();
  void ShowCursor(bool visible);
  void SilenceStderr();
  void RestoreStderr();
  void CloseCursesOutput();

  Options options_;
  ::screen* screen_ = nullptr;
  std::FILE* out_ = nullptr;  // curses' own descriptor of standard output
  bool open_ = false;
  bool hungUp_ = false;
  bool suspended_ = false;  // the terminal given to the shell by Suspend
  termios modes_{};         // the terminal's modes before it was taken over
  bool haveModes_ = false;
  bool utf8_ = false;
  bool unicode_ = false;
  ColourMode mode_ = ColourMode::None;
  PairTable pairs_{0};
  Placement placement_;
  int cursorShown_ = -1;  // as curs_set last set it; -1 before the first time
  Screen model_;
  std::optional<Screen> shown_;  // what the terminal shows of the game, when it shows the game
  std::optional<CellWriter> writer_;
  int savedStderr_ = -1;
  TerminalTitle title_;
};

}  // namespace duo
