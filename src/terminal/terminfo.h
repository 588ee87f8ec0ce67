#pragma once

#include <string>
#include <vector>

#include "terminal/padding.h"

namespace duo {

// The current terminal's string capability `name` (its terminfo name, such as "cup"), empty where
// the terminal has none, or one that takes a parameter other than the numbers the program gives
// (terminal/capability_check.h). Needs the terminal to have been set up.
std::string Capability(const char* name);

// The current terminal's padding rules (xon, pb, pad, npc and the line's speed). Needs curses to
// have set the terminal up.
PaddingRules TerminalPadding();

// The current terminal's string capability `name` with its parameters filled in and its delays
// made by the padding rules: what goes out for it. Needs curses to have set the terminal up.
std::string Output(const char* name, int first = 0, int second = 0);

// `capability` with its parameters filled in (tiparm), delay markers and all; empty for an empty
// one.
std::string Filled(const std::string& capability, int first = 0, int second = 0);

// The current terminal's key strings: every k* string capability it has, standard or extended.
// Needs the terminal to have been set up.
std::vector<std::string> KeyStrings();

// The current terminal's sequence that leaves the alternate screen, shows the cursor, resets the
// colours and attributes and puts the keypad back in its normal mode; what the terminal is given
// back with by hand. Needs the terminal to have been set up.
std::string TerminalResetSequence();

// Moves the cursor to the start of the terminal's last row, as curses leaves it at the end, so
// that the shell's prompt comes below the game on a terminal without an alternate screen. Needs
// the terminal to have been set up.
std::string CursorToLastRow(int rows);

}  // namespace duo
