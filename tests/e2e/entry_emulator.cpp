#include "entry_emulator.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <utility>

// After the program's own headers: term.h's macros rewrite common names.
#include <curses.h>
#include <term.h>

namespace duo::e2e {
namespace {

// ANSI colour order (red = 1, blue = 4) to the text-mode order of the pane's cells.
int FromAnsi(int ansi) {
  static constexpr int kTextMode[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  constexpr int kUnpaletted = 99;
  return ansi < 0 ? kDefaultColour : ansi < 16 ? kTextMode[ansi & 7] + (ansi & 8) : kUnpaletted;
}

// setf and setb number the colours in the text-mode order already.
int FromTextMode(int colour) {
  return colour < 0 ? kDefaultColour : colour;
}

bool Printable(unsigned char byte) {
  return byte >= 0x20 && byte != 0x7F && (byte < 0x80 || byte > 0x9F);
}

int Parameters(const std::string& value) {
  int most = 0;
  for (std::size_t at = value.find("%p"); at != std::string::npos; at = value.find("%p", at + 1)) {
    if (at + 2 < value.size() && value[at + 2] >= '1' && value[at + 2] <= '9') {
      most = std::max(most, value[at + 2] - '0');
    }
  }
  return most;
}

// Capabilities that are no output: the keys' strings, the keypad's labels, the character set
// table, the replies' formats.
bool NoOutput(const std::string& name) {
  return name.starts_with("k") || name.starts_with("lf") || name == "acsc" || name == "pad" ||
         name == "u6" || name == "u8" || name == "u9" || name == "pfkey" || name == "pfloc" ||
         name == "pfx" || name == "pln";
}

// An SGR 0 of ECMA-48 in a string: besides the attributes, it resets the colours on every
// terminal that speaks it.
bool ResetsColours(const std::string& bytes) {
  for (const char* reset : {"\033[m", "\033[0m", "\033[0;"}) {
    if (bytes.find(reset) != std::string::npos) {
      return true;
    }
  }
  return false;
}

std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) {
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    return 2;
  }
  if ((lead & 0xF0) == 0xE0) {
    return 3;
  }
  if ((lead & 0xF8) == 0xF0) {
    return 4;
  }
  return 1;
}

}  // namespace

// `height` and `width`: term.h makes macros of the usual names.
EntryEmulator::EntryEmulator(const std::string& term, int height, int width, TitleProtocol title)
    : rows_(height), columns_(width), title_(std::move(title)) {
  const int null = open("/dev/null", O_WRONLY);
  int error = 0;
  TERMINAL* before = cur_term;
  if (setupterm(term.c_str(), null, &error) != OK) {
    close(null);
    throw std::runtime_error("no terminfo entry for " + term);
  }
  close(null);
  autoMargin_ = tigetflag("am") > 0;
  lateWrap_ = tigetflag("xenl") > 0;
  backColourErase_ = tigetflag("bce") > 0;
  colours_ = tigetnum("colors") >= 8 && tigetnum("pairs") > 0;
  if (const char* pad = tigetstr("pad");
      pad != nullptr && pad != reinterpret_cast<const char*>(-1)) {
    padCharacter_ = pad[0];
  }
  for (const char* name : {"rev", "smso", "sgr"}) {
    const char* value = tigetstr(name);
    reverse_ = reverse_ || (value != nullptr && value != reinterpret_cast<const char*>(-1));
  }
  if (const char* fsl = tigetstr("fsl");
      fsl != nullptr && fsl != reinterpret_cast<const char*>(-1)) {
    statusEnd_ = fsl;
  }
  std::vector<std::string> names;
  for (int i = 0; strnames[i] != nullptr; ++i) {
    names.emplace_back(strnames[i]);
  }
  const TERMTYPE& type = cur_term->type;
  for (int i = 0; i < type.ext_Strings; ++i) {
    names.emplace_back(type.ext_Names[type.ext_Booleans + type.ext_Numbers + i]);
  }
  for (const std::string& name : names) {
    const char* value = tigetstr(name.c_str());
    if (value != nullptr && value != reinterpret_cast<const char*>(-1) && !NoOutput(name)) {
      Expand(name, value);
    }
  }
  JoinColours();
  del_curterm(cur_term);
  set_curterm(before);
  for (const auto& [bytes, expansion] : expansions_) {
    sorted_.push_back(bytes);
    longest_ = std::max(longest_, bytes.size());
  }
  std::sort(sorted_.begin(), sorted_.end());
  const PaneGrid blank{height, width,
                       std::vector<PaneCell>(static_cast<std::size_t>(height * width))};
  main_ = blank;
  alternate_ = blank;
  bottom_ = height - 1;
}

void EntryEmulator::Expand(const std::string& name, const std::string& value) {
  Expansion e{name};
  if (value.find("%s") != std::string::npos || value.find("%l") != std::string::npos) {
    return;  // a string parameter: nothing the program sends
  }
  const int count = Parameters(value);
  if (count == 0) {
    Add(value, e);
  } else if (count == 1) {
    for (int p = 0; p < 256; ++p) {
      e.params[0] = p;
      const char* out = tiparm(value.c_str(), p);
      Add(out != nullptr ? out : "", e);
    }
  } else if (count == 2) {
    const bool repeat = name == "rep";
    for (int p = repeat ? 0x20 : 0; p < (repeat ? 0x7F : 80); ++p) {
      for (int q = repeat ? 1 : 0; q <= 80; ++q) {
        e.params[0] = p;
        e.params[1] = q;
        const char* out = tiparm(value.c_str(), p, q);
        Add(out != nullptr ? out : "", e);
      }
    }
  } else if (name == "sgr") {
    for (int bits = 0; bits < 512; ++bits) {
      for (int i = 0; i < 9; ++i) {
        e.params[i] = (bits >> i) & 1;
      }
      const int* p = e.params;
      const char* out = tiparm(value.c_str(), p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
      Add(out != nullptr ? out : "", e);
    }
  }
}

// The one way the program puts two capabilities together: a foreground and a background that
// both have ECMA-48's SGR form go as one SGR sequence with both parameters.
void EntryEmulator::JoinColours() {
  const char* foreground = tigetstr("setaf");
  const char* background = tigetstr("setab");
  if (foreground == nullptr || background == nullptr ||
      foreground == reinterpret_cast<const char*>(-1) ||
      background == reinterpret_cast<const char*>(-1)) {
    return;
  }
  auto plain = [](const std::string& sgr) {
    return sgr.size() > 3 && sgr.starts_with("\033[") && sgr.back() == 'm' &&
           sgr.find_first_not_of("0123456789;", 2) == sgr.size() - 1;
  };
  for (int f = 0; f < 16; ++f) {
    const std::string first = tiparm(foreground, f);
    for (int b = 0; b < 8; ++b) {
      const std::string second = tiparm(background, b);
      if (plain(first) && plain(second)) {
        Expansion e{"setaf+setab"};
        e.params[0] = f;
        e.params[1] = b;
        Add(first.substr(0, first.size() - 1) + ";" + second.substr(2), e);
      }
    }
  }
}

// The entry's delays, which every terminal of the table takes without (they all have flow
// control or no padding baud rate): what goes out is the string without them.
static std::string WithoutDelays(const std::string& bytes) {
  std::string out;
  for (std::size_t at = 0; at < bytes.size();) {
    if (bytes.compare(at, 2, "$<") == 0) {
      std::size_t end = at + 2;
      while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) != 0 ||
                                    bytes[end] == '.' || bytes[end] == '*' || bytes[end] == '/')) {
        ++end;
      }
      if (end < bytes.size() && bytes[end] == '>' && end > at + 2) {
        at = end + 1;
        continue;
      }
    }
    out += bytes[at++];
  }
  return out;
}

void EntryEmulator::Add(const std::string& padded, const Expansion& expansion) {
  const std::string bytes = WithoutDelays(padded);
  if (bytes.empty() ||
      (Printable(static_cast<unsigned char>(bytes[0])) && expansion.name != "rep")) {
    return;  // text is text
  }
  expansions_.emplace(bytes, expansion);  // the first name for the same bytes stays
}

void EntryEmulator::Feed(std::string_view bytes) {
  pending_ += bytes;
  while (!pending_.empty() && Step(false)) {
  }
}

void EntryEmulator::Flush() {
  while (!pending_.empty() && Step(true)) {
  }
}

// Takes one capability, one character or one unmatched byte from the front of pending_; false
// where what waits may still become more (unless `final`).
bool EntryEmulator::Step(bool final) {
  const std::string& p = pending_;
  auto take = [&](std::size_t length) {
    pending_.erase(0, length);
    offset_ += length;
  };
  if (inTitle_) {
    const std::size_t end = stop_.empty() ? std::string::npos : p.find(stop_);
    if (end == std::string::npos) {
      if (!final) {
        return false;
      }
      take(p.size());
      return true;
    }
    ++used_[stop_ == statusEnd_ ? "fsl" : "(title end)"];
    take(end + stop_.size());
    inTitle_ = false;
    return true;
  }
  for (const std::string& mark : title_.marks) {
    if (p.starts_with(mark)) {
      ++used_["(title mark)"];
      take(mark.size());
      return true;
    }
    if (!final && mark.starts_with(p)) {
      return false;
    }
  }
  if (!title_.start.empty()) {
    if (p.starts_with(title_.start)) {
      ++used_["(title)"];
      take(title_.start.size());
      inTitle_ = true;
      stop_ = title_.end;
      return true;
    }
    if (!final && title_.start.starts_with(p)) {
      return false;
    }
  }
  // The longest capability the bytes make; while they may still grow into a longer one, they
  // wait.
  if (!final) {
    const auto next = std::upper_bound(sorted_.begin(), sorted_.end(), p);
    if (next != sorted_.end() && next->starts_with(p)) {
      return false;
    }
  }
  for (std::size_t length = std::min(longest_, p.size()); length > 0; --length) {
    const auto found = expansions_.find(p.substr(0, length));
    if (found != expansions_.end()) {
      const std::string bytes = p.substr(0, length);
      take(length);
      ++used_[found->second.name];
      Apply(found->second, bytes);
      return true;
    }
  }
  const unsigned char first = static_cast<unsigned char>(p[0]);
  // A delay made of pad characters, as the padding rules make a mandatory one.
  if (p[0] == padCharacter_) {
    ++used_["(pad)"];
    take(1);
    return true;
  }
  if (sessionEnded_ && p[0] == '\n') {
    ++used_["(line feed after the game)"];
    LineFeed();
    take(1);
    return true;
  }
  if (Printable(first)) {
    const std::size_t length = Utf8Length(first);
    if (p.size() < length && !final) {
      return false;
    }
    Put(p.substr(0, std::min(length, p.size())));
    take(std::min(length, p.size()));
    return true;
  }
  char place[64];
  std::snprintf(place, sizeof place, "byte %zu: 0x%02x in ", offset_, first);
  std::string context;
  for (unsigned char c : p.substr(0, 12)) {
    char hex[8];
    std::snprintf(hex, sizeof hex, Printable(c) && c < 0x80 ? "%c" : "\\x%02x", c);
    context += hex;
  }
  unmatched_.push_back(place + context);
  take(1);
  return true;
}

PaneCell EntryEmulator::Blank() const {
  PaneCell cell;
  cell.background = backColourErase_ ? pen_.background : kDefaultColour;
  return cell;
}

void EntryEmulator::MoveTo(int row, int column) {
  row_ = std::clamp(row, 0, rows_ - 1);
  column_ = std::clamp(column, 0, columns_ - 1);
  wrapPending_ = false;
}

void EntryEmulator::EraseCells(int row, int from, int to) {
  for (int column = std::max(from, 0); column <= std::min(to, columns_ - 1); ++column) {
    Cell(row, column) = Blank();
  }
}

void EntryEmulator::ScrollUp(int top, int bottom, int count) {
  for (int i = 0; i < count; ++i) {
    for (int row = top; row < bottom; ++row) {
      std::copy_n(&Cell(row + 1, 0), columns_, &Cell(row, 0));
    }
    EraseCells(bottom, 0, columns_ - 1);
  }
}

void EntryEmulator::ScrollDown(int top, int bottom, int count) {
  for (int i = 0; i < count; ++i) {
    for (int row = bottom; row > top; --row) {
      std::copy_n(&Cell(row - 1, 0), columns_, &Cell(row, 0));
    }
    EraseCells(top, 0, columns_ - 1);
  }
}

void EntryEmulator::LineFeed() {
  wrapPending_ = false;
  if (row_ == bottom_) {
    ScrollUp(top_, bottom_, 1);
  } else if (row_ < rows_ - 1) {
    ++row_;
  }
}

void EntryEmulator::Put(const std::string& glyph) {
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
  if (bytes == "\n") {
    LineFeed();
  } else if (bytes == "\r" || n == "cr") {
    MoveTo(row_, 0);
  } else if (n == "cup") {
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
    EraseCells(row_, column_, column_ + p1 - 1);
  } else if (n == "csr") {
    top_ = std::clamp(p1, 0, rows_ - 1);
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
        std::copy_backward(line + column_, line + columns_ - 1, line + columns_);
        line[column_] = Blank();
      } else {
        std::copy(line + column_ + 1, line + columns_, line + column_);
        line[columns_ - 1] = Blank();
      }
    }
  } else if (n == "rep") {
    for (int i = 0; i < p2; ++i) {
      Put(std::string(1, static_cast<char>(p1)));
    }
  } else if (n == "sgr0" || n == "sgr") {
    const Pen before = pen_;
    pen_ = Pen{};
    if (!ResetsColours(bytes)) {
      pen_.foreground = before.foreground;
      pen_.background = before.background;
    }
    if (n == "sgr") {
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
