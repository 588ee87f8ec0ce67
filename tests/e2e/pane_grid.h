#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace duo::e2e {

inline constexpr int kDefaultColour = -1;

// One cell of a tmux pane as capture-pane -e shows it. Colours are text-mode palette numbers
// (0 black, 1 blue, 4 red, ...), or kDefaultColour for the terminal's own.
struct PaneCell {
  std::string text = " ";  // one character, UTF-8
  int foreground = kDefaultColour;
  int background = kDefaultColour;
  bool bold = false;
  bool reverse = false;
};

struct PaneGrid {
  int rows = 0;
  int columns = 0;
  std::vector<PaneCell> cells;

  // Rows and columns count from 1, as on the game's screen.
  const PaneCell& At(int row, int column) const {
    return cells[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
  }
  PaneCell& At(int row, int column) {
    return cells[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
  }
};

// Builds the grid from `capture-pane -p -e -N` output: one text line per row, SGR sequences
// between the characters, attributes carried from one line to the next.
PaneGrid ParseCapture(std::string_view capture, int rows, int columns);

// A colour as the eye sees it: default colours resolved to light grey on black, reverse video
// swapped, bold lifting a dark foreground to its bright twin.
struct SeenColours {
  int foreground = 7;
  int background = 0;
};
SeenColours Seen(const PaneCell& cell);

// Whether the capture holds any SGR that selects a colour other than the terminal's default.
bool HasColourCodes(std::string_view capture);

// The characters of one row, trailing blanks kept.
std::string RowText(const PaneGrid& grid, int row);
// The rows as text, then maps of the seen foreground and background (one hex digit a cell).
std::string DescribeGrid(const PaneGrid& grid);

}  // namespace duo::e2e
