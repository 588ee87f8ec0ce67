#pragma once

#include <string>
#include <vector>

namespace duo {

// The smallest terminal the game is played in: rows 1-24 must fit, row 25 is shown when it can.
inline constexpr int kNeededRows = 24;
inline constexpr int kNeededColumns = 80;

// The largest terminal the program works with. A larger one is taken as this size, the game
// centred in it, so that no size overflows curses or makes its screens take gigabytes.
inline constexpr int kMostRows = 1000;
inline constexpr int kMostColumns = 1000;

struct TerminalSize {
  int rows = 0;
  int columns = 0;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

TerminalSize UsableSize(int terminalRows, int terminalColumns);

// Where the 80 x 25 screen goes in a terminal; terminal places count from 0.
struct Placement {
  bool fits = false;
  int top = 0;   // the terminal row of screen row 1
  int left = 0;  // the terminal column of screen column 1
  int rows = 0;  // screen rows shown: 24 or 25
  friend bool operator==(const Placement&, const Placement&) = default;
};

Placement PlaceScreen(int terminalRows, int terminalColumns);

struct TerminalSpot {
  int row = 0;
  int column = 0;
  friend bool operator==(const TerminalSpot&, const TerminalSpot&) = default;
};

// The terminal place for the screen's cursor (row and column from 1, the column may be just past
// column 80); kept inside the shown part of the screen.
TerminalSpot PlaceCursor(const Placement& placement, int cursorRow, int cursorColumn);

struct NoticeLine {
  int row = 0;
  int column = 0;
  std::string text;
  friend bool operator==(const NoticeLine&, const NoticeLine&) = default;
};

// What a terminal too small for the game shows: the size needed and the size it has, centred,
// wrapped at blanks to the terminal's width and cut to its height.
std::vector<NoticeLine> SizeNotice(int terminalRows, int terminalColumns);

}  // namespace duo
