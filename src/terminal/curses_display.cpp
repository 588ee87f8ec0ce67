#include "terminal/curses_display.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "terminal/glyphs.h"
#include "terminal/hand_reset.h"
#include "terminal/signals.h"
#include "terminal/terminfo.h"

namespace duo {
namespace {

constexpr int kEscapeDelayMs = 25;

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// curses takes its first size from LINES and COLUMNS over the terminal's own, so a size too large
// for the program is cut there before curses is set up.
void LimitSize(const char* name, int measured, int most) {
  const char* given = std::getenv(name);
  if (measured > most || (given != nullptr && std::strtol(given, nullptr, 10) > most)) {
    setenv(name, std::to_string(most).c_str(), 1);
  }
}

void LimitStartSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) {
    size = {};
  }
  LimitSize("LINES", size.ws_row, kMostRows);
  LimitSize("COLUMNS", size.ws_col, kMostColumns);
}

// A descriptor of curses' own for its output, so that an ending signal can divert it without
// touching standard output.
FILE* OpenCursesOutput() {
  const int fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) {
    return nullptr;
  }
  FILE* file = fdopen(fd, "w");
  if (file == nullptr) {
    close(fd);
  }
  return file;
}

}  // namespace

void CursesDisplay::Open() {
  if (open_) {
    return;
  }
  std::setlocale(LC_ALL, "");
  // Only the character set is wanted from the locale: numbers keep their plain form.
  std::setlocale(LC_NUMERIC, "C");
  utf8_ = LocaleIsUtf8();
  unicode_ = !options_.ascii && utf8_;
  haveModes_ = tcgetattr(STDIN_FILENO, &modes_) == 0;
  if (haveModes_) {
    // Before curses changes anything: a crash inside its own set-up still gives the terminal
    // back.
    ArmHandReset(modes_, PlainResetSequence());
  }
  LimitStartSize();
  SilenceStderr();
  out_ = OpenCursesOutput();
  screen_ = out_ != nullptr ? newterm(nullptr, out_, stdin) : nullptr;
  if (screen_ == nullptr) {
    CloseCursesOutput();
    if (haveModes_) {
      tcsetattr(STDIN_FILENO, TCSANOW, &modes_);
    }
    DisarmHandReset();
    RestoreStderr();
    throw std::runtime_error("the terminal cannot be set up");
  }
  set_term(screen_);
  if (haveModes_) {
    ArmHandReset(modes_, TerminalResetSequence());
  }
  DivertOnEnding(fileno(out_));
  open_ = true;
  hungUp_ = false;
  cbreak();  // not raw(): Ctrl-C and Ctrl-Z must still send their signals
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);  // the keyboard waits in poll, never inside curses
  typeahead(-1);          // every screen is drawn whole: no look for keys in the middle of it
  set_escdelay(kEscapeDelayMs);
  cursorShown_ = -1;
  ShowCursor(false);
  SetUpColours();
  RedrawAll();
}

void CursesDisplay::Close() {
  if (!open_) {
    return;
  }
  open_ = false;
  // After a hang-up or an ending signal nothing more goes through curses: the terminal may take
  // nothing, and a write to it must not hold the end up.
  if (!hungUp_ && !OutputDiverted()) {
    // The last screen whole, so that it reaches the terminal before it is given back: it is what
    // stays on a terminal without an alternate screen.
    clearok(curscr, TRUE);
    RedrawAll();
    endwin();
  }
  // Also when an ending signal took the output away in the middle of the above.
  const bool byHand = hungUp_ || OutputDiverted();
  if (byHand && haveModes_) {
    // With the cursor left on the last row, as curses leaves it, for the shell's prompt.
    ArmHandReset(modes_, CursorToLastRow(LINES) + TerminalResetSequence());
  }
  DivertOnEnding(-1);
  delscreen(screen_);
  screen_ = nullptr;
  CloseCursesOutput();
  if (byHand) {
    HandReset();
  }
  DisarmHandReset();
  RestoreStderr();
}

void CursesDisplay::Suspend() {
  if (Taken()) {
    endwin();
  }
}

void CursesDisplay::Resume() {
  Repaint();  // the shell has drawn over everything
}

void CursesDisplay::Repaint() {
  if (Taken()) {
    clearok(curscr, TRUE);
    RedrawAll();
  }
}

void CursesDisplay::Show(const Screen& screen) {
  model_ = screen;
  if (!Taken() || !placement_.fits) {
    return;
  }
  DrawChanges();
  PlaceTheCursor();
  refresh();
}

void CursesDisplay::Bell() {
  if (Taken()) {
    beep();
  }
}

void CursesDisplay::SetUpColours() {
  mode_ = ColourMode::None;
  if (!options_.colour || !has_colors()) {
    return;  // start_color is never called, so no colour is ever sent
  }
  start_color();
  use_default_colors();  // what lies around the screen keeps the terminal's own colours
  mode_ = ChooseColourMode(true, true, COLORS, COLOR_PAIRS);
  pairs_ = PairTable(COLOR_PAIRS);
}

void CursesDisplay::Measure() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    const TerminalSize usable = UsableSize(size.ws_row, size.ws_col);
    if (is_term_resized(usable.rows, usable.columns)) {
      resizeterm(usable.rows, usable.columns);
    }
  }
  placement_ = PlaceScreen(LINES, COLS);
}

void CursesDisplay::CloseCursesOutput() {
  if (out_ != nullptr) {
    std::fclose(out_);
    out_ = nullptr;
  }
}

void CursesDisplay::RedrawAll() {
  Measure();
  attrset(A_NORMAL);
  erase();
  shown_.reset();
  if (placement_.fits) {
    DrawChanges();
    PlaceTheCursor();
  } else {
    DrawNotice();
  }
  refresh();
}

void CursesDisplay::DrawChanges() {
  for (int row = 1; row <= placement_.rows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = model_.At(row, column);
      if (!shown_ || shown_->At(row, column) != cell) {
        DrawCell(row, column, cell);
      }
    }
  }
  shown_ = model_;
}

void CursesDisplay::DrawCell(int row, int column, const Cell& cell) {
  const Look look = LookOf(cell, mode_);
  attr_t attributes = A_NORMAL;
  short pair = 0;
  if (look.foreground >= 0) {
    const PairTable::Slot slot = pairs_.PairFor(look.foreground, look.background);
    if (slot.fresh) {
      init_pair(static_cast<short>(slot.pair), static_cast<short>(look.foreground),
                static_cast<short>(look.background));
    }
    pair = static_cast<short>(slot.pair);
  }
  if (look.bold) {
    attributes |= A_BOLD;
  }
  if (look.reverse) {
    attributes |= A_REVERSE;
  }
  const wchar_t text[2] = {look.blank ? L' ' : GlyphOf(cell.code, unicode_), L'\0'};
  cchar_t drawn{};
  setcchar(&drawn, text, attributes, pair, nullptr);
  // The bottom right corner of the terminal reports an error for the cursor that cannot move on;
  // the character is drawn all the same.
  mvadd_wch(placement_.top + row - 1, placement_.left + column - 1, &drawn);
}

void CursesDisplay::DrawNotice() {
  ShowCursor(false);
  for (const NoticeLine& line : SizeNotice(LINES, COLS)) {
    mvaddnstr(line.row, line.column, line.text.c_str(), static_cast<int>(line.text.size()));
  }
}

void CursesDisplay::PlaceTheCursor() {
  if (!model_.cursorVisible) {
    ShowCursor(false);
    return;
  }
  const TerminalSpot spot = PlaceCursor(placement_, model_.cursorRow, model_.cursorColumn);
  move(spot.row, spot.column);
  ShowCursor(true);
}

void CursesDisplay::ShowCursor(bool visible) {
  const int wanted = visible ? 1 : 0;
  if (cursorShown_ != wanted) {
    curs_set(wanted);
    cursorShown_ = wanted;
  }
}

void CursesDisplay::SilenceStderr() {
  std::fflush(stderr);
  savedStderr_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) {
    dup2(null, STDERR_FILENO);
    close(null);
  }
}

void CursesDisplay::RestoreStderr() {
  if (savedStderr_ < 0) {
    return;
  }
  std::fflush(stderr);
  dup2(savedStderr_, STDERR_FILENO);
  close(savedStderr_);
  savedStderr_ = -1;
}

}  // namespace duo
