#pragma once

#include <termios.h>

#include <string_view>

namespace duo {

// Gives the terminal back without curses: for a crash or a fatal signal, for a crash inside
// curses' own set-up, and for an ending signal after the program gave up on curses' output.
// Armed before curses is set up and kept armed until the terminal is given back.

// The terminal's modes from before the program changed them, and the sequence that leaves the
// alternate screen, shows the cursor, resets the attributes and puts the keypad back.
void ArmHandReset(const termios& modes, std::string_view sequence);
void DisarmHandReset();
// What puts the terminal's own title back while the game's is shown (the title stack's pop),
// written after the sequence; empty while the terminal shows its own. Kept apart from the
// sequence since it changes with every stop and every title; disarming clears it.
void ArmTitlePutBack(std::string_view putBack);

// Puts the modes back and writes the sequence and the title's put-back, when armed.
// Async-signal-safe; the writes never block for ever (a terminal that takes nothing for a while is
// given up on) and errors are ignored, since the terminal may be gone.
void HandReset();

// The sequence for a terminal whose terminfo entry could not be read: the common ANSI forms.
std::string_view PlainResetSequence();

}  // namespace duo
