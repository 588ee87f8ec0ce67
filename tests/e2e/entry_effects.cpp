// What each of the entry's capabilities does to the screen, as terminfo defines it.
#include <algorithm>
#include <string>

#include "entry_emulator.h"

namespace duo::e2e {
namespace {

// ANSI colour order (red = 1, blue = 4) to the text-mode order of the pane's cells.
int FromAnsi(int ansi) {
  // The two orders swap bits 0 and 2, red and blue: ANSI 1 becomes 4, 3 becomes 6, while 0, 2, 5
  // and 7 stay.
  static constexpr int kTextMode[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  constexpr int kUnpaletted = 99;
  // Bit 3, the bright half, is carried over unchanged: ANSI 9 gives kTextMode[1] + 8 = 12. Colours
  // from 16 up give 99, a value no palette colour maps to, so they cannot pass for one of the 16.
  return ansi < 0 ? kDefaultColour : ansi < 16 ? kTextMode[ansi & 7] + (ansi & 8) : kUnpaletted;
}

// setf and setb number the colours in the text-mode order already.
int FromTextMode(int colour) {
  return colour < 0 ? kDefaultColour : colour;
}

// An SGR 0 of ECMA-48 in a string: besides the attributes, it resets the colours on every
// terminal that speaks it.
bool ResetsColours(const std::string& bytes) {
  // The last form catches a reset that goes on to set attributes, such as "\033[0;1m". The search
  // covers the whole string, so the reset may stand behind other bytes.
  for (const char* reset : {"\033[m", "\033[0m", "\033[0;"}) {
    if (bytes.find(reset) != std::string::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace

PaneCell EntryEmulator::Blank() const {
  PaneCell cell;
  // With bce an erased cell takes the pen's background; otherwise it falls back to the default
  // whatever colour is set. The pen's other attributes never reach a blank.
  cell.background = backColourErase_ ? pen_.background : kDefaultColour;
  return cell;
}

void EntryEmulator::MoveTo(int row, int column) {
  // Clamping lets callers pass a plain sum or difference: on 80 columns, cuf 5 from column 78 asks
  // for 83 and stops at 79. A move also cancels the wrap owed by a full last column.
  row_ = std::clamp(row, 0, rows_ - 1);
  column_ = std::clamp(column, 0, columns_ - 1);
  wrapPending_ = false;
}

void EntryEmulator::EraseCells(int row, int from, int to) {
  // Both ends are inclusive, and a range with `to` below `from` erases nothing, which is how ech
  // with 0 comes out.
  for (int column = std::max(from, 0); column <= std::min(to, columns_ - 1); ++column) {
    Cell(row, column) = Blank();
  }
}

void EntryEmulator::ScrollUp(int top, int bottom, int count) {
  for (int i = 0; i < count; ++i) {
    // Rows are copied from the top so that each is read before it is overwritten: for rows 2 to 4,
    // 3 goes to 2, 4 goes to 3, then 4 is blanked.
    for (int row = top; row < bottom; ++row) {
      std::copy_n(&Cell(row + 1, 0), columns_, &Cell(row, 0));
    }
    EraseCells(bottom, 0, columns_ - 1);
  }
}

void EntryEmulator::ScrollDown(int top, int bottom, int count) {
  for (int i = 0; i < count; ++i) {
    // The copy runs from the bottom here, since going from the top would spread the first row over
    // the whole region.
    for (int row = bottom; row > top; --row) {
      std::copy_n(&Cell(row - 1, 0), columns_, &Cell(row, 0));
    }
    EraseCells(top, 0, columns_ - 1);
  }
}

void EntryEmulator::LineFeed() {
  wrapPending_ = false;
  // Only the bottom margin scrolls. A cursor below the region moves down to the last row and stays
  // there.
  if (row_ == bottom_) {
    ScrollUp(top_, bottom_, 1);
  } else if (row_ < rows_ - 1) {
    ++row_;
  }
}

void EntryEmulator::Put(const std::string& glyph) {
  // The wrap owed by the last column is paid only now, when another glyph really comes.
  if (wrapPending_) {
    column_ = 0;
    LineFeed();
  }
  PaneCell& cell = Cell(row_, column_);
  cell.text = glyph;
  cell.foreground = pen_.foreground;
  cell.background = pen_.background;
  cell.bold = pen_.bold;
  cell.reverse = pen_.reverse;
  // At the last column three behaviours part. With am and xenl the cursor stays and a wrap is
  // owed; with am alone it wraps at once, which scrolls if the row is the bottom margin; without
  // am it stays, and the next glyph overwrites the cell.
  if (column_ < columns_ - 1) {
    ++column_;
  } else if (autoMargin_ && lateWrap_) {
    wrapPending_ = true;
  } else if (autoMargin_) {
    column_ = 0;
    LineFeed();
  }
}

void EntryEmulator::Apply(const Expansion& e, const std::string& bytes) {
  const std::string& n = e.name;
  const int p1 = e.params[0];
  const int p2 = e.params[1];
  // The bytes are tested before the name because one string can serve several capabilities and the
  // table keeps a single name. A "\n" kept as cud1 must still scroll at the bottom margin, which
  // MoveTo would not do.
  if (bytes == "\n") {
    LineFeed();
  } else if (bytes == "\r" || n == "cr") {
    MoveTo(row_, 0);
  } else if (n == "cup") {
    // These are the parameters given to tiparm, counted from 0, not the numbers in the bytes: cup
    // 4, 9 may go out as "\033[5;10H".
    MoveTo(p1, p2);
  } else if (n == "home") {
    MoveTo(0, 0);
  } else if (n == "ll") {
    MoveTo(rows_ - 1, 0);
  } else if (n == "hpa") {
    MoveTo(row_, p1);
  } else if (n == "vpa") {
    MoveTo(p1, column_);
  } else if (n == "cuf" || n == "cuf1") {
    // The forms without a parameter have params[0] at 0, so their step of 1 is supplied here.
    MoveTo(row_, column_ + (n == "cuf" ? p1 : 1));
  } else if (n == "cub" || n == "cub1") {
    MoveTo(row_, column_ - (n == "cub" ? p1 : 1));
  } else if (n == "cud" || n == "cud1") {
    MoveTo(row_ + (n == "cud" ? p1 : 1), column_);
  } else if (n == "cuu" || n == "cuu1") {
    MoveTo(row_ - (n == "cuu" ? p1 : 1), column_);
  } else if (n == "ind" || n == "indn") {
    for (int i = 0; i < (n == "indn" ? p1 : 1); ++i) {
      LineFeed();
    }
  } else if (n == "nel") {
    column_ = 0;
    LineFeed();
  } else if (n == "ri" || n == "rin") {
    for (int i = 0; i < (n == "rin" ? p1 : 1); ++i) {
      if (row_ == top_) {
        ScrollDown(top_, bottom_, 1);
      } else if (row_ > 0) {
        --row_;
      }
    }
  } else if (n == "clear") {
    for (int row = 0; row < rows_; ++row) {
      EraseCells(row, 0, columns_ - 1);
    }
    MoveTo(0, 0);
  } else if (n == "ed") {
    EraseCells(row_, column_, columns_ - 1);
    for (int row = row_ + 1; row < rows_; ++row) {
      EraseCells(row, 0, columns_ - 1);
    }
  } else if (n == "el") {
    EraseCells(row_, column_, columns_ - 1);
  } else if (n == "el1") {
    EraseCells(row_, 0, column_);
  } else if (n == "ech") {
    // The last erased column is inclusive, hence the - 1: ech 3 at column 10 clears 10 to 12.
    EraseCells(row_, column_, column_ + p1 - 1);
  } else if (n == "csr") {
    top_ = std::clamp(p1, 0, rows_ - 1);
    // The lower bound is the top_ just set, so top_ <= bottom_ holds for the scrolling code and
    // std::clamp gets a valid range.
    bottom_ = std::clamp(p2, top_, rows_ - 1);
    MoveTo(0, 0);
  } else if (n == "il" || n == "il1") {
    ScrollDown(row_, bottom_, n == "il" ? p1 : 1);
  } else if (n == "dl" || n == "dl1") {
    ScrollUp(row_, bottom_, n == "dl" ? p1 : 1);
  } else if (n == "ich" || n == "ich1" || n == "dch" || n == "dch1") {
    const int count = (n == "ich" || n == "dch") ? p1 : 1;
    PaneCell* line = &Cell(row_, 0);
    for (int i = 0; i < count; ++i) {
      if (n.starts_with("ich")) {
        // The ranges overlap to the right, so the copy runs backward. Inserting at column 1 of
        // ABCDE leaves A, a blank, then BCD; E falls off the edge.
        std::copy_backward(line + column_, line + columns_ - 1, line + columns_);
        line[column_] = Blank();
      } else {
        std::copy(line + column_ + 1, line + columns_, line + column_);
        line[columns_ - 1] = Blank();
      }
    }
  } else if (n == "rep") {
    for (int i = 0; i < p2; ++i) {
      // Going through Put keeps the wrapping rules for repeated characters.
      Put(std::string(1, static_cast<char>(p1)));
    }
  } else if (n == "sgr0" || n == "sgr") {
    const Pen before = pen_;
    pen_ = Pen{};
    // The attributes go in any case, but the colours survive a string without an SGR 0.
    if (!ResetsColours(bytes)) {
      pen_.foreground = before.foreground;
      pen_.background = before.background;
    }
    if (n == "sgr") {
      // The parameters of sgr are standout, underline, reverse, blink, dim, bold and so on, so
      // indexes 0 and 2 both mean reverse here and 5 means bold.
      pen_.reverse = e.params[0] != 0 || e.params[2] != 0;
      pen_.bold = e.params[5] != 0;
    }
  } else if (n == "bold") {
    pen_.bold = true;
  } else if (n == "rev" || n == "smso") {
    pen_.reverse = true;
  } else if (n == "rmso") {
    pen_.reverse = false;
  } else if (n == "setaf+setab") {
    pen_.foreground = FromAnsi(p1);
    pen_.background = FromAnsi(p2);
  } else if (n == "setaf" || n == "setf") {
    pen_.foreground = n == "setaf" ? FromAnsi(p1) : FromTextMode(p1);
  } else if (n == "setab" || n == "setb") {
    pen_.background = n == "setab" ? FromAnsi(p1) : FromTextMode(p1);
  } else if (n == "op") {
    pen_.foreground = kDefaultColour;
    pen_.background = kDefaultColour;
  } else if (n == "sc") {
    savedRow_ = row_;
    savedColumn_ = column_;
    savedPen_ = pen_;
  } else if (n == "rc") {
    MoveTo(savedRow_, savedColumn_);
    if (bytes == "\0338") {
      pen_ = savedPen_;  // DEC's restore brings the attributes and colours back too
    }
  } else if (n == "civis") {
    cursorVisible_ = false;
  } else if (n == "cnorm" || n == "cvvis") {
    cursorVisible_ = true;
  } else if (n == "smcup") {
    // Only the pointer changes: cursor, pen and margins are shared by both screens, and each keeps
    // its own cells.
    screen_ = &alternate_;
  } else if (n == "rmcup") {
    screen_ = &main_;
  } else if (n == "tsl") {
    inTitle_ = true;  // a status line's text, up to fsl
    stop_ = statusEnd_;
  }
  // Anything else (modes, the bell, the keypad, the character set) leaves the cells as they are.
}

}  // namespace duo::e2e
