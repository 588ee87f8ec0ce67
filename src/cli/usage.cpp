/*
 * Builds the texts for --help and --version as strings and leaves the printing to the caller.
 * UsageText puts fixed paragraphs around OptionsText, which walks the option table and has
 * OptionLines lay out each entry in two columns. An option added to the table therefore shows up
 * in the help without a change here, as long as its label fits the column.
 */
#include "cli/usage.h"

#include <cstddef>
#include <string_view>

#include "cli/option_table.h"

namespace duo {
namespace {

// Where the help lines start: after two blanks, the longest name and two more.
constexpr std::size_t kHelpColumn = 15;

// One option's lines of the usage text: its name (and its value's) and its help beside it.
std::string OptionLines(std::string_view label, std::string_view help) {
  std::string lines = "  " + std::string(label);
  // Pads to the help column: "  --quiet" is 9 characters long and gets 6 blanks. A label that
  // reaches the column still gets one blank; the comparison also keeps the unsigned subtraction
  // from wrapping round.
  lines.append(kHelpColumn > lines.size() ? kHelpColumn - lines.size() : 1, ' ');
  for (char c : help) {
    lines += c;
    if (c == '\n') {
      // The help text carries bare line feeds, so each further line is indented here to stand
      // under the first.
      lines.append(kHelpColumn, ' ');
    }
  }
  return lines + "\n";
}

std::string OptionsText() {
  std::string text;
  for (const OptionSpec& option : OptionTable()) {
    // The " N" is part of the label, so it counts towards the padding: "  --deal N" is 10
    // characters long and gets 5 blanks.
    const std::string label =
        std::string(option.name) + (option.value == OptionValue::None ? "" : " N");
    text += OptionLines(label, option.help);
  }
  // "--" has no entry in the table, as the parser handles it by itself, so its line is added by
  // hand.
  return text + OptionLines("--", "end of the options (the game takes no other arguments)");
}

}  // namespace

std::string UsageText() {
  return "Usage: duo-drop [OPTION]...\n"
         "A solitaire card game for the terminal: take away the last two cards dealt\n"
         "whenever their values add up to an even number, and clear the table to win.\n"
         "\n" +
         OptionsText() +
         "\n"
         "In the game, type the place number under the right-hand card of an even pair\n"
         "and press ENTER, or press ENTER alone to deal the next card.\n"
         "To quit, answer Y to Need Instructions and N to READY TO PLAY after them, or\n"
         "N to Another game, or press Ctrl-C.\n"
         "In plain text each answer is one line; a line holding only ? at the pair\n"
         "question reads the table again.\n"
         "\n"
         "Every deal has a number, the shuffle's random state once it is seeded, which\n"
         "fixes the whole deal. It is shown in the terminal's or the window's title while\n"
         "the deal is played, and written at the exit, one line per game: \"deal 42: won\",\n"
         "\"...: lost over the edge\", \"...: lost, 6 cards left\" or \"...: not finished\".\n"
         "duo-drop --deal 42 deals that game again. A lost deal that some answers would\n"
         "have won says where the win slipped away: \"(it could have been won: the pair\n"
         "at card 17 was passed)\", card 17 being the 17th card dealt. The deal of the\n"
         "day says its date: \"deal 1234567: won (the deal of 2027-01-03)\".\n"
         "\n"
         "Every game is kept, one line each, in $XDG_STATE_HOME/duo-drop/history\n"
         "(~/.local/state/duo-drop/history when XDG_STATE_HOME is not set).\n"
         "\n"
         "Exit status: 0 normal end, 1 a window that cannot open, the end of input before\n"
         "the end of the run, or output that could not be written, 2 bad usage.\n"
         "More in the manual page: man 6 duo-drop\n";
}

std::string VersionText() {
  // DUO_DROP_VERSION has to be a string literal, because it is joined to its neighbours at compile
  // time.
  return "duo-drop " DUO_DROP_VERSION
         "\n"
         "Copyright (C) 2026 the DUO-DROP developers.\n"
         "License MIT: <https://opensource.org/license/mit>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace duo
