#include "terminal/curses_display.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "terminal/glyphs.h"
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

}  // namespace

void CursesDisplay::Open() {
  if (open_) {
    return;
  }
  std::setlocale(LC_ALL, "");
  // Only the character set is wanted from the locale: numbers keep their plain form.
  std::setlocale(LC_NUMERIC, "C");
  unicode_ = !options_.ascii && LocaleIsUtf8();
  haveModes_ = tcgetattr(STDIN_FILENO, &modes_) == 0;
  SilenceStderr();
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    RestoreStderr();
    throw std::runtime_error("the terminal cannot be set up");
  }
  set_term(screen_);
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
  if (haveModes_) {
    ArmCrashRestore(modes_, TerminalResetSequence());
  }
  RedrawAll();
}

void CursesDisplay::Close() {
  if (!open_) {
    return;
  }
  open_ = false;
  DisarmCrashRestore();
  if (!hungUp_) {
    endwin();
    title_.PutBack();
    delscreen(screen_);
    screen_ = nullptr;
  } else if (haveModes_) {
    // Nothing is drawn to a terminal that hung up, but its modes go back as they were, which
    // writes nothing: a hang-up sent by hand to a live terminal leaves it usable.
    tcsetattr(STDIN_FILENO, TCSANOW, &modes_);
  }
  RestoreStderr();
}

void CursesDisplay::Suspend() {
  if (Taken()) {
    endwin();
    title_.PutBack();
  }
}

void CursesDisplay::Resume() {
  if (Taken()) {
    clearok(curscr, TRUE);  // the shell has drawn over everything
    RedrawAll();
    title_.ShowAgain();
  }
}

void CursesDisplay::Resize() {
  if (Taken()) {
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

void CursesDisplay::ShowDealNumber(std::uint32_t deal) {
  if (Taken()) {
    title_.Show(deal);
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
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      is_term_resized(size.ws_row, size.ws_col)) {
    resizeterm(size.ws_row, size.ws_col);
  }
  placement_ = PlaceScreen(LINES, COLS);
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
