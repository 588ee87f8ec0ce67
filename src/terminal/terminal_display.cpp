#include "terminal/terminal_display.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "charset/glyphs.h"
#include "system/signals.h"
#include "terminal/hand_reset.h"
#include "terminal/row_diff.h"
#include "terminal/terminal_output.h"
#include "terminal/terminfo.h"

namespace duo {
namespace {

TerminalStrings ReadTerminalStrings() {
  TerminalStrings strings;
  strings.cursorAddress = Capability("cup");
  strings.columnAddress = Capability("hpa");
  strings.cursorRight = Capability("cuf");
  strings.cursorRightOne = Capability("cuf1");
  strings.cursorLeft = Capability("cub");
  strings.cursorLeftOne = Capability("cub1");
  strings.cursorDown = Capability("cud");
  strings.cursorDownOne = Capability("cud1");
  strings.cursorUp = Capability("cuu");
  strings.rowAddress = Capability("vpa");
  strings.saveCursor = Capability("sc");
  strings.restoreCursor = Capability("rc");
  strings.foreground = Capability("setaf");
  strings.background = Capability("setab");
  strings.plain = Capability("sgr0");
  strings.bold = Capability("bold");
  strings.reverse = Capability("rev");
  strings.eraseCharacters = Capability("ech");
  strings.clearToLineEnd = Capability("el");
  strings.backColourErase = tigetflag("bce") > 0;
  strings.autoMargin = tigetflag("am") > 0;
  strings.wrapsAfterLastColumn = tigetflag("xenl") > 0;
  strings.padding = TerminalPadding();
  return strings;
}

// Curses turns the output's newline translation off, but the modes are read, not assumed.
bool LineFeedKeepsColumn() {
  termios modes{};
  return tcgetattr(STDOUT_FILENO, &modes) == 0 &&
         ((modes.c_oflag & OPOST) == 0 || (modes.c_oflag & ONLCR) == 0);
}

// The most cells the cursor is taken over by writing them, on its way to its place.
constexpr int kBridgedCells = 4;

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

void TerminalDisplay::Open() {
  if (open_) {
    return;
  }
  // Only the character set is wanted from the locale (numbers keep their plain form), and loading
  // only it spares the start-up the locale's other files.
  std::setlocale(LC_CTYPE, "");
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
  title_.WriteTo(fileno(out_));
  open_ = true;
  hungUp_ = false;
  suspended_ = false;
  cbreak();  // not raw(): Ctrl-C and Ctrl-Z must still send their signals
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // The keyboard reads the terminal itself (curses_keyboard.h), and the keypad stays in its
  // normal mode, in which its Enter sends a return.
  nodelay(stdscr, TRUE);
  typeahead(-1);  // every screen is drawn whole: no look for keys in the middle of it
  cursorShown_ = -1;
  ShowCursor(false);
  SetUpColours();
  RedrawAll();
}

void TerminalDisplay::Close() {
  if (!open_) {
    return;
  }
  open_ = false;
  // Ended while stopped: the terminal is the shell's already, as endwin left it.
  const bool withShell = std::exchange(suspended_, false);
  // After a hang-up or an ending signal nothing more goes through curses: the terminal may take
  // nothing, and a write to it must not hold the end up.
  if (!withShell && !hungUp_ && !OutputDiverted()) {
    // The last screen whole, so that it reaches the terminal before it is given back: it is what
    // stays on a terminal without an alternate screen.
    clearok(curscr, TRUE);
    RedrawAll();
    endwin();
    title_.PutBack();
  }
  // Also when an ending signal took the output away in the middle of the above.
  const bool byHand = !withShell && (hungUp_ || OutputDiverted());
  if (byHand && haveModes_) {
    // With the cursor left on the last row, as curses leaves it, for the shell's prompt; the
    // title's put-back stays armed on its own.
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

void TerminalDisplay::Suspend() {
  if (Taken()) {
    endwin();
    title_.PutBack();
    suspended_ = true;
  }
}

void TerminalDisplay::Resume() {
  suspended_ = false;
  Repaint();  // the shell has drawn over everything
  if (Taken()) {
    title_.ShowAgain();
  }
}

void TerminalDisplay::Repaint() {
  if (Taken()) {
    clearok(curscr, TRUE);
    RedrawAll();
  }
}

void TerminalDisplay::Show(const Screen& screen) {
  ShowRows(screen, kAllRows);
}

// Only the rows the Console has written are copied and compared: a typed key costs one row.
void TerminalDisplay::ShowRows(const Screen& screen, std::uint32_t changedRows) {
  for (int row = 1; row <= kScreenRows; ++row) {
    if ((changedRows & (1u << (row - 1))) != 0) {
      const auto first = screen.cells.begin() + (row - 1) * kScreenColumns;
      std::copy(first, first + kScreenColumns, model_.cells.begin() + (row - 1) * kScreenColumns);
    }
  }
  model_.cursorRow = screen.cursorRow;
  model_.cursorColumn = screen.cursorColumn;
  model_.cursorVisible = screen.cursorVisible;
  if (!Taken() || !placement_.fits) {
    return;
  }
  if (!shown_ || !writer_) {
    RedrawAll();
    return;
  }
  if (!model_.cursorVisible) {
    ShowCursor(false);  // before anything moves, so that no cursor is seen running over the cells
  }
  writer_->BeginUpdate();
  DrawChangedRows(changedRows);
  MoveTheCursor();
  WriteToTerminal(fileno(out_), writer_->Take());
  if (model_.cursorVisible) {
    ShowCursor(true);
  }
}

void TerminalDisplay::Bell() {
  if (Taken()) {
    beep();
  }
}

void TerminalDisplay::ShowDealNumber(std::uint32_t deal) {
  if (Taken()) {
    title_.Show(deal);
  }
}

void TerminalDisplay::SetUpColours() {
  mode_ = ColourMode::None;
  if (!options_.colour || !has_colors()) {
    return;  // start_color is never called, so no colour is ever sent
  }
  start_color();
  use_default_colors();  // what lies around the screen keeps the terminal's own colours
  mode_ = ChooseColourMode(true, true, COLORS, COLOR_PAIRS);
  pairs_ = PairTable(COLOR_PAIRS);
}

void TerminalDisplay::Measure() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    const TerminalSize usable = UsableSize(size.ws_row, size.ws_col);
    if (is_term_resized(usable.rows, usable.columns)) {
      resizeterm(usable.rows, usable.columns);
    }
  }
  placement_ = PlaceScreen(LINES, COLS);
}

void TerminalDisplay::CloseCursesOutput() {
  if (out_ != nullptr) {
    std::fclose(out_);
    out_ = nullptr;
  }
}

// Curses draws the whole screen afresh; it cannot know what the CellWriter has drawn since its
// last update, so it starts from a cleared terminal.
void TerminalDisplay::RedrawAll() {
  Measure();
  if (!writer_) {
    writer_.emplace(ReadTerminalStrings());
  }
  writer_->Resize(LINES, COLS, LineFeedKeepsColumn());
  attrset(A_NORMAL);
  erase();
  clearok(curscr, TRUE);
  shown_.reset();
  if (placement_.fits) {
    DrawAll();
    PlaceTheCursor();
  } else {
    DrawNotice();
  }
  refresh();
  writer_->AfterCurses();
}

void TerminalDisplay::DrawAll() {
  for (int row = 1; row <= placement_.rows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      DrawCell(row, column, model_.At(row, column));
    }
  }
  shown_ = model_;
}

void TerminalDisplay::DrawChangedRows(std::uint32_t rows) {
  for (int row = 1; row <= placement_.rows; ++row) {
    if ((rows & (1u << (row - 1))) != 0) {
      DrawRow(row);
    }
  }
}

void TerminalDisplay::DrawRow(int row) {
  DrawRowDiff(model_, *shown_, row, RowPlaceNow(), *writer_);
  const auto first = model_.cells.begin() + (row - 1) * kScreenColumns;
  std::copy(first, first + kScreenColumns, shown_->cells.begin() + (row - 1) * kScreenColumns);
}

RowPlace TerminalDisplay::RowPlaceNow() const {
  return RowPlace{.top = placement_.top,
                  .left = placement_.left,
                  .endsTheLine = placement_.left + kScreenColumns == COLS,
                  .mode = mode_,
                  .unicode = unicode_};
}

void TerminalDisplay::DrawCell(int row, int column, const Cell& cell) {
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

void TerminalDisplay::DrawNotice() {
  ShowCursor(false);
  for (const NoticeLine& line : SizeNotice(LINES, COLS)) {
    mvaddnstr(line.row, line.column, line.text.c_str(), static_cast<int>(line.text.size()));
  }
}

void TerminalDisplay::PlaceTheCursor() {
  if (!model_.cursorVisible) {
    ShowCursor(false);
    return;
  }
  const TerminalSpot spot = PlaceCursor(placement_, model_.cursorRow, model_.cursorColumn);
  move(spot.row, spot.column);
  ShowCursor(true);
}

void TerminalDisplay::MoveTheCursor() {
  if (model_.cursorVisible) {
    const TerminalSpot spot = PlaceCursor(placement_, model_.cursorRow, model_.cursorColumn);
    // A prompt's trailing blank is cheaper to write again than to step over.
    const int from = writer_->Column() - placement_.left + 1;
    const int to = spot.column - placement_.left + 1;
    if (writer_->Row() == spot.row && from >= 1 && from < to && to - from <= kBridgedCells) {
      BridgeCells(model_, model_.cursorRow, from, to, RowPlaceNow(), *writer_);
    }
    writer_->EndUpdateAt(spot.row, spot.column);
  }
}

void TerminalDisplay::ShowCursor(bool visible) {
  const int wanted = visible ? 1 : 0;
  if (cursorShown_ != wanted) {
    curs_set(wanted);
    cursorShown_ = wanted;
  }
}

void TerminalDisplay::SilenceStderr() {
  std::fflush(stderr);
  savedStderr_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) {
    dup2(null, STDERR_FILENO);
    close(null);
  }
}

void TerminalDisplay::RestoreStderr() {
  if (savedStderr_ < 0) {
    return;
  }
  std::fflush(stderr);
  dup2(savedStderr_, STDERR_FILENO);
  close(savedStderr_);
  savedStderr_ = -1;
}

}  // namespace duo
