#pragma once

#include <utility>
#include <vector>

#include "console/screen.h"

namespace duo {

// How a terminal can show the game's colours.
enum class ColourMode {
  None,     // no colour at all: card faces in reverse video, everything else plain
  Eight,    // eight colours: the bright foregrounds come from bold
  Sixteen,  // sixteen colours: bright foregrounds are colours of their own
};

ColourMode ChooseColourMode(bool wanted, bool hasColours, int colours, int pairs);

// How one cell is drawn. Colours are curses colour numbers; -1 when the mode has none.
struct Look {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool reverse = false;
  bool blank = false;  // the character would be invisible in colour, so none is drawn
  friend bool operator==(const Look&, const Look&) = default;
};

Look LookOf(const Cell& cell, ColourMode mode);

// Hands out curses colour pairs as colour combinations are first used, so that a terminal with
// few pairs still has one for each combination the game shows.
class PairTable {
 public:
  explicit PairTable(int pairs) : pairs_(pairs) {}
  struct Slot {
    int pair = 0;        // 0 (the terminal's own colours) once every pair is taken
    bool fresh = false;  // the caller must set the pair's colours up
  };
  Slot PairFor(int foreground, int background);

 private:
  int pairs_;
  std::vector<std::pair<int, int>> taken_;  // pair n + 1 holds taken_[n]
};

}  // namespace duo
