#include "terminal/cell_writer.h"

#include <utility>
#include <vector>

#include "charset/glyphs.h"
#include "terminal/terminfo.h"

namespace duo {
namespace {

// Two colours of the usual ECMA-48 form ("\033[34m" and "\033[47m") go as one SGR sequence
// ("\033[34;47m"); any other form goes as it is, one after the other.
std::string Joined(const std::string& first, const std::string& second) {
  constexpr std::string_view kStart = "\033[";
  auto plain = [&](const std::string& sgr) {
    return sgr.size() > kStart.size() + 1 && sgr.starts_with(kStart) && sgr.back() == 'm' &&
           sgr.find_first_not_of("0123456789;", kStart.size()) == sgr.size() - 1;
  };
  if (plain(first) && plain(second)) {
    return first.substr(0, first.size() - 1) + ";" + second.substr(kStart.size());
  }
  return first + second;
}

}  // namespace

bool LooksAlike(const Drawn& a, const Drawn& b) {
  if (a.Blank() && b.Blank()) {
    return a.look.background == b.look.background && a.look.reverse == b.look.reverse;
  }
  return a.glyph == b.glyph && a.look == b.look;
}

CellWriter::CellWriter(TerminalStrings strings) : strings_(std::move(strings)) {
  // The strings without parameters are padded once; the others each time they are filled in.
  for (std::string* fixed :
       {&strings_.cursorRightOne, &strings_.cursorLeftOne, &strings_.cursorDownOne,
        &strings_.saveCursor, &strings_.restoreCursor, &strings_.plain, &strings_.bold,
        &strings_.reverse, &strings_.clearToLineEnd}) {
    *fixed = Padded(*fixed, strings_.padding);
  }
  for (int colour = 0; colour < 16; ++colour) {
    foregrounds_[colour] = Fill(strings_.foreground, colour);
  }
  for (int colour = 0; colour < 8; ++colour) {
    backgrounds_[colour] = Fill(strings_.background, colour);
  }
}

std::string CellWriter::Fill(const std::string& capability, int first, int second) const {
  return Padded(Filled(capability, first, second), strings_.padding);
}

void CellWriter::AfterCurses() {
  penKnown_ = true;
  pen_ = Pen{};
  row_ = -1;
  column_ = -1;
}

void CellWriter::Resize(int rows, int columns, bool lineFeedKeepsColumn) {
  strings_.rows = rows;
  strings_.columns = columns;
  strings_.lineFeedKeepsColumn = lineFeedKeepsColumn;
  penKnown_ = false;
  row_ = -1;
  column_ = -1;
}

// The shortest way to a place: the address itself, or from where the cursor is, a step up or down
// (a line feed for one row down, never on the last row, where it would scroll) and one along the
// row (a carriage return, a step left or right, a column address).
std::string CellWriter::Move(int row, int column) const {
  if (row == row_ && column == column_) {
    return {};
  }
  std::string best = Fill(strings_.cursorAddress, row, column);
  if (row_ < 0) {
    return best;
  }
  // A cursor waiting to wrap is only trusted after a carriage return.
  const std::string start = column_ == kWrapPending ? "\r" : "";
  const int from = column_ == kWrapPending ? 0 : column_;
  struct Step {
    std::string bytes;
    int column;  // where the step leaves the cursor on its row; -1 unknown
  };
  std::vector<Step> downs;
  if (row == row_) {
    downs.push_back({"", from});
  } else {
    // The entry's step down; a line feed, where that is it, may also return the carriage.
    if (row == row_ + 1 && row < strings_.rows && !strings_.cursorDownOne.empty()) {
      const bool lineFeed = strings_.cursorDownOne == "\n";
      downs.push_back(
          {strings_.cursorDownOne, lineFeed && !strings_.lineFeedKeepsColumn ? 0 : from});
    }
    const std::string& vertical = row > row_ ? strings_.cursorDown : strings_.cursorUp;
    downs.push_back({Fill(vertical, row > row_ ? row - row_ : row_ - row), from});
    downs.push_back({Fill(strings_.rowAddress, row), from});
  }
  for (const Step& down : downs) {
    if (down.bytes.empty() && row != row_) {
      continue;  // the terminal has no such step
    }
    for (const std::string& along : Along(down.column, column)) {
      if (start.size() + down.bytes.size() + along.size() < best.size()) {
        best = start + down.bytes + along;
      }
    }
  }
  return best;
}

namespace {

// `step` `count` times, where that is short enough to be worth a look; empty otherwise.
std::string Repeated(const std::string& step, int count) {
  constexpr std::size_t kLongest = 32;
  if (step.empty() || count <= 0 || step.size() * static_cast<std::size_t>(count) > kLongest) {
    return {};
  }
  std::string steps;
  for (int i = 0; i < count; ++i) {
    steps += step;
  }
  return steps;
}

}  // namespace

// The ways from `from` (-1 unknown) to `column` on one row that the terminal has; the first is
// the empty way when the cursor is there already. Each reaches the column exactly: a terminal
// without a step right of a count steps one cell at a time, or is given the address.
std::vector<std::string> CellWriter::Along(int from, int column) const {
  std::vector<std::string> ways;
  if (from == column) {
    ways.push_back("");
    return ways;
  }
  if (column == 0) {
    ways.push_back("\r");
  } else {
    if (std::string right = Fill(strings_.cursorRight, column); !right.empty()) {
      ways.push_back("\r" + right);
    }
    if (std::string steps = Repeated(strings_.cursorRightOne, column); !steps.empty()) {
      ways.push_back("\r" + steps);
    }
  }
  if (const std::string address = Fill(strings_.columnAddress, column); !address.empty()) {
    ways.push_back(address);
  }
  if (from >= 0 && column > from) {
    if (std::string right = Fill(strings_.cursorRight, column - from); !right.empty()) {
      ways.push_back(right);
    }
    if (std::string steps = Repeated(strings_.cursorRightOne, column - from); !steps.empty()) {
      ways.push_back(steps);
    }
  }
  if (from >= 0 && column < from) {
    if (std::string left = Fill(strings_.cursorLeft, from - column); !left.empty()) {
      ways.push_back(left);
    }
    if (std::string steps = Repeated(strings_.cursorLeftOne, from - column); !steps.empty()) {
      ways.push_back(steps);
    }
  }
  return ways;
}

void CellWriter::MoveTo(int row, int column) {
  out_ += Move(row, column);
  row_ = row;
  column_ = column;
}

void CellWriter::BeginUpdate() {
  start_ = Start{row_, column_, penKnown_, pen_};
}

void CellWriter::EndUpdateAt(int row, int column) {
  const bool dec = strings_.saveCursor == "\0337" && strings_.restoreCursor == "\0338";
  const std::size_t bracket = strings_.saveCursor.size() + strings_.restoreCursor.size();
  if (dec && !out_.empty() && row == start_.row && column == start_.column && row >= 0 &&
      column >= 0 && Move(row, column).size() > bracket) {
    out_.insert(0, strings_.saveCursor);
    out_ += strings_.restoreCursor;
    row_ = row;
    column_ = column;
    penKnown_ = start_.penKnown;
    pen_ = start_.pen;
    return;
  }
  MoveTo(row, column);
}

std::size_t CellWriter::MoveCost(int row, int column) const {
  return Move(row, column).size();
}

// A blank needs its background (and, without colours, its reverse video) and nothing else, so
// the foreground and bold in force stay for the next character that needs them.
void CellWriter::SetPen(const Drawn& cell) {
  const Look& look = cell.look;
  const bool blank = cell.Blank();
  const bool bold = blank ? (penKnown_ && pen_.bold) : look.bold;
  if (!penKnown_ || (pen_.bold && !bold) || (pen_.reverse && !look.reverse)) {
    out_ += strings_.plain;
    pen_ = Pen{};
    penKnown_ = true;
  }
  if (bold && !pen_.bold) {
    out_ += strings_.bold;
    pen_.bold = true;
  }
  if (look.reverse && !pen_.reverse) {
    out_ += strings_.reverse;
    pen_.reverse = true;
  }
  const bool newForeground = look.foreground >= 0 && !blank && pen_.foreground != look.foreground;
  const bool newBackground = look.background >= 0 && pen_.background != look.background;
  const std::string& foreground = foregrounds_[look.foreground & 15];
  const std::string& background = backgrounds_[look.background & 7];
  if (newForeground && newBackground) {
    out_ += Joined(foreground, background);
  } else if (newForeground) {
    out_ += foreground;
  } else if (newBackground) {
    out_ += background;
  }
  if (newForeground) {
    pen_.foreground = look.foreground;
  }
  if (newBackground) {
    pen_.background = look.background;
  }
}

void CellWriter::Put(int row, int column, const Drawn& cell) {
  const bool lastColumn = column == strings_.columns - 1;
  if (lastColumn && row == strings_.rows - 1 && strings_.autoMargin &&
      !strings_.wrapsAfterLastColumn) {
    return;  // the terminal would scroll: its bottom right corner is left as it is
  }
  MoveTo(row, column);
  SetPen(cell);
  // Glyphs other than ASCII come only where the terminal's character set is UTF-8.
  if (cell.Blank()) {
    out_ += ' ';
  } else {
    AppendUtf8(out_, static_cast<char32_t>(cell.glyph));
  }
  if (!lastColumn) {
    column_ = column + 1;
  } else if (strings_.wrapsAfterLastColumn) {
    column_ = kWrapPending;  // still on this row, until a carriage return or an address
  } else {
    row_ = -1;  // wrapped, or not: unknown
    column_ = -1;
  }
}

bool CellWriter::Erase(int row, int column, int count, const Drawn& blank, bool toLineEnd) {
  if (!strings_.backColourErase || count <= 0) {
    return false;
  }
  std::string erase = toLineEnd ? strings_.clearToLineEnd : std::string();
  if (erase.empty()) {
    erase = Fill(strings_.eraseCharacters, count);
  }
  // An erase leaves the cursor where it starts, so the next cell costs a move the blanks would
  // not have needed; a move of the same kind is counted against it.
  const std::size_t after = toLineEnd ? 0 : Fill(strings_.cursorRight, count).size();
  if (erase.empty() || erase.size() + after >= static_cast<std::size_t>(count)) {
    return false;
  }
  MoveTo(row, column);
  SetPen(blank);
  out_ += erase;
  return true;
}

std::string CellWriter::Take() {
  return std::exchange(out_, std::string());
}

}  // namespace duo
