/*
 * Turns the game's text-mode colours into what curses can draw. The mode from ChooseColourMode
 * steers LookOf, and the colour numbers LookOf yields are the kind PairTable files under pair
 * numbers, remembering each combination it has handed out.
 */
#include "terminal/palette.h"

#include <algorithm>
#include <array>

namespace duo {
namespace {

// Text-mode colour order is black, blue, green, cyan, red, magenta, brown, grey; curses counts
// black, red, green, yellow, blue, magenta, cyan, white.
constexpr std::array<int, 8> kCursesColour = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBrightOffset = 8;
constexpr int kBrightFirst = 8;

}  // namespace

ColourMode ChooseColourMode(bool wanted, bool hasColours, int colours, int pairs) {
  // Pair 0 is the terminal's own colours, so one usable pair takes at least two.
  if (!wanted || !hasColours || colours < 8 || pairs < 2) {
    return ColourMode::None;
  }
  return colours < 16 ? ColourMode::Eight : ColourMode::Sixteen;
}

Look LookOf(const Cell& cell, ColourMode mode) {
  const int foreground = cell.foreground & 15;
  const int background = cell.background & 7;
  Look look;
  const bool bright = foreground >= kBrightFirst;
  switch (mode) {
    case ColourMode::None:
      look.reverse = background != 0;
      look.blank = foreground == background;
      break;
    case ColourMode::Eight:
      look.foreground = kCursesColour[foreground & 7];
      look.background = kCursesColour[background];
      look.bold = bright;
      break;
    case ColourMode::Sixteen:
      // Foreground 12 has low bits 4, curses colour 1: it becomes 9 here, but 1 with bold in the
      // eight-colour mode.
      look.foreground = kCursesColour[foreground & 7] + (bright ? kBrightOffset : 0);
      look.background = kCursesColour[background];
      break;
  }
  return look;
}

PairTable::Slot PairTable::PairFor(int foreground, int background) {
  const std::pair<int, int> wanted{foreground, background};
  auto found = std::find(taken_.begin(), taken_.end(), wanted);
  if (found != taken_.end()) {
    return {static_cast<int>(found - taken_.begin()) + 1, false};
  }
  // With 8 pairs, numbers 1 to 7 are handed out; an eighth combination gets pair 0, while earlier
  // ones are still found above.
  if (static_cast<int>(taken_.size()) + 1 >= pairs_) {
    return {};
  }
  taken_.push_back(wanted);
  return {static_cast<int>(taken_.size()), true};
}

}  // namespace duo
