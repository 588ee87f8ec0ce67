#pragma once

#include <string>
#include <vector>

#include "console/screen.h"

namespace duo::bench {

// One whole run of the program from 12:34:56.50, the deal faketime gives the real program:
// instructions read, one game played by taking every even pair offered, no second game.
struct ScriptedRun {
  std::vector<std::string> answers;  // the lines typed, in order, without their ENTER
  long changedCells = 0;             // cells visibly changed between successive screens shown
  long changedGlyphBytes = 0;        // the UTF-8 bytes of those cells' glyphs
  int shows = 0;                     // screens shown
  std::string outcome;               // the result line of the game
};

// Plays the run in the process, on the fakes, and counts what the model changed.
ScriptedRun PlayScriptedRun();

// The screens the game shows at its first questions, on the fakes: the title, then the table
// at its first three pair questions (two, three and four cards dealt).
std::vector<Screen> FirstScreens();

}  // namespace duo::bench
