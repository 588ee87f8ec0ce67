/*
 * Turns the text of a tmux capture, escape sequences included, into a grid of characters and
 * colours. ParseCapture walks the bytes once: TakeEscape updates one running set of attributes,
 * and each character stored in the grid gets a copy of them. Cells keep the attributes as the pane
 * set them, with colours renumbered to text-mode order; Seen resolves defaults, bold and reverse
 * later, for comparisons and for DescribeGrid. HasColourCodes scans the raw capture and needs no
 * grid.
 */
#include "pane_grid.h"

#include <cstddef>
#include <sstream>

namespace duo::e2e {
namespace {

// ANSI colour order (red = 1, blue = 4) to the text-mode order (blue = 1, red = 4).
int FromAnsi(int ansi) {
  // The table swaps the red and blue bits and keeps green; bit 8, the bright half, is carried
  // over. Bright red 9 gives 4 + 8 = 12.
  static constexpr int kTextMode[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kTextMode[ansi & 7] + (ansi & 8);
}

// 256-colour indices above 15 have no place in the 16-colour palette.
constexpr int kUnpaletted = 99;

// The value for indices from 16 up lies outside 0 to 15, so it equals no palette colour, bold does
// not alter it, and DescribeGrid prints it as '?'.
int FromIndexed(int index) {
  return index < 16 ? FromAnsi(index) : kUnpaletted;
}

// The default values are also the state after an SGR reset, which ApplySgr relies on for parameter
// 0.
struct Attributes {
  int foreground = kDefaultColour;
  int background = kDefaultColour;
  bool bold = false;
  bool reverse = false;
};

// The list starts with one 0, so an empty text gives {0} and ESC [ m acts as a reset. "1;31" gives
// {1, 31}; a colon separates like a semicolon, and other characters are skipped.
std::vector<int> SplitParameters(std::string_view text) {
  std::vector<int> values{0};
  for (char c : text) {
    if (c == ';' || c == ':') {
      values.push_back(0);
    } else if (c >= '0' && c <= '9') {
      values.back() = values.back() * 10 + (c - '0');
    }
  }
  return values;
}

// Takes the parameters of a 38/48 colour from `i` on; returns the colour, leaves `i` on the last.
int ExtendedColour(const std::vector<int>& p, std::size_t& i) {
  // For 38;5;9 with `i` on the 38, the colour is FromIndexed(9) = 12 and `i` ends on the 9; the
  // loop in ApplySgr then steps past it.
  if (i + 2 < p.size() && p[i + 1] == 5) {
    i += 2;
    return FromIndexed(p[i]);
  }
  // The three RGB components are stepped over, or ApplySgr would read them as codes of their own:
  // a component of 7 would turn on reverse video.
  if (i + 4 < p.size() && p[i + 1] == 2) {
    i += 4;
  }
  return kUnpaletted;
}

// Parameters apply from left to right, so 0;1;31 clears everything, then sets bold and red. Codes
// not listed, such as underline, change nothing.
void ApplySgr(const std::vector<int>& p, Attributes& a) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    int v = p[i];
    if (v == 0) {
      a = Attributes{};
    } else if (v == 1) {
      a.bold = true;
    } else if (v == 22) {
      a.bold = false;
    } else if (v == 7) {
      a.reverse = true;
    } else if (v == 27) {
      a.reverse = false;
    } else if (v >= 30 && v <= 37) {
      a.foreground = FromAnsi(v - 30);
    } else if (v >= 90 && v <= 97) {
      a.foreground = FromAnsi(v - 90 + 8);
    } else if (v == 39) {
      a.foreground = kDefaultColour;
    } else if (v >= 40 && v <= 47) {
      a.background = FromAnsi(v - 40);
    } else if (v >= 100 && v <= 107) {
      a.background = FromAnsi(v - 100 + 8);
    } else if (v == 49) {
      a.background = kDefaultColour;
    } else if (v == 38) {
      a.foreground = ExtendedColour(p, i);
    } else if (v == 48) {
      a.background = ExtendedColour(p, i);
    }
  }
}

// The lead byte alone decides: 0xE2, which starts a suit symbol, gives 3. A stray continuation
// byte counts as one character.
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) {
    return 4;
  }
  if (lead >= 0xE0) {
    return 3;
  }
  if (lead >= 0xC0) {
    return 2;
  }
  return 1;
}

// Skips an escape sequence starting at `i` (on the ESC); returns the index after it and, for an
// SGR, applies it.
std::size_t TakeEscape(std::string_view s, std::size_t i, Attributes& a) {
  if (i + 1 >= s.size()) {
    return s.size();
  }
  char kind = s[i + 1];
  if (kind == '[') {
    std::size_t end = i + 2;
    // A byte from 0x40 to 0x7E ends the sequence. Those that do not end in 'm' are skipped without
    // effect.
    while (end < s.size() && !(s[end] >= 0x40 && s[end] <= 0x7E)) {
      ++end;
    }
    if (end < s.size() && s[end] == 'm') {
      ApplySgr(SplitParameters(s.substr(i + 2, end - i - 2)), a);
    }
    // For an unfinished sequence this is one past the end of the text, so callers must test with
    // `<`, as ParseCapture does.
    return end + 1;
  }
  if (kind == ']') {  // OSC, ended by BEL or ST
    std::size_t end = i + 2;
    // A backslash ends the string only straight after an ESC; one inside the text is passed over.
    while (end < s.size() && s[end] != '\a' && !(s[end] == '\\' && s[end - 1] == '\033')) {
      ++end;
    }
    return end + 1;
  }
  if (kind == '(' || kind == ')') {
    // A character set selection is three bytes long, as in ESC ( B.
    return i + 3;
  }
  return i + 2;
}

}  // namespace

PaneGrid ParseCapture(std::string_view capture, int rows, int columns) {
  PaneGrid grid{rows, columns, std::vector<PaneCell>(static_cast<std::size_t>(rows * columns))};
  Attributes a;
  int row = 1;
  int column = 1;
  std::size_t i = 0;
  // The row test keeps lines beyond the grid, which At would not catch, from being written. Cells
  // the capture does not reach stay blank.
  while (i < capture.size() && row <= rows) {
    unsigned char c = static_cast<unsigned char>(capture[i]);
    if (c == '\033') {
      i = TakeEscape(capture, i, a);
      continue;
    }
    if (c == '\n') {
      ++row;
      column = 1;
      ++i;
      continue;
    }
    std::size_t length = Utf8Length(c);
    // Characters past the right edge are dropped. Each character counts as one column, however
    // many bytes it has.
    if (column <= columns) {
      PaneCell& cell = grid.At(row, column);
      cell.text = std::string(capture.substr(i, length));
      cell.foreground = a.foreground;
      cell.background = a.background;
      cell.bold = a.bold;
      cell.reverse = a.reverse;
    }
    ++column;
    i += length;
  }
  return grid;
}

SeenColours Seen(const PaneCell& cell) {
  int foreground = cell.foreground == kDefaultColour ? 7 : cell.foreground;
  int background = cell.background == kDefaultColour ? 0 : cell.background;
  // Bold must come before the swap: a bold, reversed cell in default colours becomes 15 on 0, then
  // is seen as 0 on 15.
  if (cell.bold && foreground < 8) {
    foreground += 8;
  }
  if (cell.reverse) {
    return {background, foreground};
  }
  return {foreground, background};
}

bool HasColourCodes(std::string_view capture) {
  std::size_t i = 0;
  while ((i = capture.find("\033[", i)) != std::string_view::npos) {
    std::size_t end = capture.find_first_of(
        "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", i + 2);
    if (end == std::string_view::npos) {
      return false;
    }
    if (capture[end] == 'm') {
      for (int v : SplitParameters(capture.substr(i + 2, end - i - 2))) {
        bool defaultColour = v == 39 || v == 49;
        // 38 and 48 fall inside the first range, so extended colours count. 39;49 and a plain
        // reverse 7 do not.
        if (((v >= 30 && v <= 49) || (v >= 90 && v <= 107)) && !defaultColour) {
          return true;
        }
      }
    }
    i = end;
  }
  return false;
}

// The result is indexed by bytes, not columns: a suit symbol takes three bytes, so offsets match
// columns only up to the first non-ASCII character.
std::string RowText(const PaneGrid& grid, int row) {
  std::string text;
  for (int column = 1; column <= grid.columns; ++column) {
    text += grid.At(row, column).text;
  }
  return text;
}

std::string DescribeGrid(const PaneGrid& grid) {
  static constexpr char kHex[] = "0123456789abcdef";
  auto digit = [](int colour) { return colour >= 0 && colour < 16 ? kHex[colour] : '?'; };
  std::ostringstream out;
  for (int row = 1; row <= grid.rows; ++row) {
    std::string foregrounds;
    std::string backgrounds;
    for (int column = 1; column <= grid.columns; ++column) {
      SeenColours seen = Seen(grid.At(row, column));
      foregrounds.push_back(digit(seen.foreground));
      backgrounds.push_back(digit(seen.background));
    }
    out << (row < 10 ? " " : "") << row << " |" << RowText(grid, row) << "| fg " << foregrounds
        << " bg " << backgrounds << '\n';
  }
  return out.str();
}

}  // namespace duo::e2e
