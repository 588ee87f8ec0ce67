#include "cli/usage.h"

namespace duo {

std::string UsageText() {
  return "Usage: duo-drop [OPTION]...\n"
         "A solitaire card game for the terminal: take away the last two cards dealt\n"
         "whenever their values add up to an even number, and clear the table to win.\n"
         "\n"
         "  --quiet      no tones and no bell\n"
         "  --ascii      ASCII stand-ins for the suit symbols and half blocks\n"
         "  --no-color   no colours; also when NO_COLOR is set and not empty\n"
         "  --window     play in a window of its own (also without a terminal, when a\n"
         "               display is there); F11 or Alt+Enter for full screen\n"
         "  --plain      play in plain text, one line at a time: for screen readers,\n"
         "               braille, dumb terminals, pipes and scripts (also where no\n"
         "               screen can be drawn and no window opens)\n"
         "  --deal N     play deal N (0 to 16777215) first; --deal=N also works\n"
         "  --stats      show the statistics of the games played so far and exit\n"
         "  --no-record  play without reading or writing the record of games\n"
         "  --help       show this help and exit\n"
         "  --version    show the version and exit\n"
         "  --           end of the options (the game takes no other arguments)\n"
         "\n"
         "In the game, type the place number under the right-hand card of an even pair\n"
         "and press ENTER, or press ENTER alone to deal the next card.\n"
         "To quit, answer N to READY TO PLAY or to Another game, or press Ctrl-C.\n"
         "In plain text each answer is one line; a line holding only ? at the pair\n"
         "question reads the table again.\n"
         "\n"
         "Every deal has a number, the shuffle's random state once it is seeded, which\n"
         "fixes the whole deal. It is shown in the terminal's or the window's title while\n"
         "the deal is played, and written at the exit, one line per game: \"deal 42: won\",\n"
         "\"...: lost over the edge\", \"...: lost, 6 cards left\" or \"...: not finished\".\n"
         "duo-drop --deal 42 deals that game again. A lost deal that some answers would\n"
         "have won says \"(it could have been won)\".\n"
         "\n"
         "Every game is kept, one line each, in $XDG_STATE_HOME/duo-drop/history\n"
         "(~/.local/state/duo-drop/history when XDG_STATE_HOME is not set).\n"
         "\n"
         "Exit status: 0 normal end, 1 a window that cannot open, the end of input before\n"
         "the end of the run, or output that could not be written, 2 bad usage.\n"
         "More in the manual page: man 6 duo-drop\n";
}

std::string VersionText() {
  return "duo-drop " DUO_DROP_VERSION
         "\n"
         "Copyright (C) 2026 the DUO-DROP developers.\n"
         "License MIT: <https://opensource.org/license/mit>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace duo
