/*
 * Holds the options in one constant array and offers two ways in: OptionTable hands out the whole
 * array for code that walks it, and FindOption looks up a single entry by name. An entry ties the
 * name to the key the parser acts on, the kind of value it takes and its help. Nothing here
 * changes at run time, so the calls may come in any order.
 */
#include "cli/option_table.h"

#include <array>

namespace duo {
namespace {

// In the order the usage text gives them.
constexpr std::array kOptions{
    OptionSpec{"--quiet", OptionKey::Quiet, OptionValue::None, "no tones and no bell", true},
    OptionSpec{"--ascii", OptionKey::Ascii, OptionValue::None,
               "ASCII stand-ins for the suit symbols and half blocks", false},
    OptionSpec{"--no-color", OptionKey::NoColour, OptionValue::None,
               "no colours; also when NO_COLOR is set and not empty", true},
    OptionSpec{"--window", OptionKey::Window, OptionValue::None,
               "play in a window of its own (also without a terminal, when a\n"
               "display is there); F11 or Alt+Enter for full screen",
               false},
    OptionSpec{"--plain", OptionKey::Plain, OptionValue::None,
               "play in plain text, one line at a time: for screen readers,\n"
               "braille, dumb terminals, pipes and scripts (also where no\n"
               "screen can be drawn and no window opens)",
               false},
    OptionSpec{"--deal", OptionKey::Deal, OptionValue::DealNumber,
               "play deal N (0 to 16777215) first; --deal=N also works", true},
    OptionSpec{"--winnable", OptionKey::Winnable, OptionValue::None,
               "deal only games that can be won (after the deal of --deal N)", true},
    OptionSpec{"--daily", OptionKey::Daily, OptionValue::None,
               "play the deal of the day first: the same winnable deal for\n"
               "every player on a day in UTC",
               true},
    OptionSpec{"--stats", OptionKey::Stats, OptionValue::None,
               "show the statistics of the games played so far and exit", false},
    OptionSpec{"--no-record", OptionKey::NoRecord, OptionValue::None,
               "play without reading or writing the record of games", false},
    OptionSpec{"--help", OptionKey::Help, OptionValue::None, "show this help and exit", false},
    OptionSpec{"--version", OptionKey::Version, OptionValue::None, "show the version and exit",
               false},
};

}  // namespace

// The span views an array that lives as long as the program, so it and the pointers FindOption
// returns never dangle.
std::span<const OptionSpec> OptionTable() {
  return kOptions;
}

// Long names only, matched exactly: an abbreviation that works today could become ambiguous when
// an option is added.
const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& option : kOptions) {
    // The dashes are part of the name and a value is not: "--deal" is found, while "deal" and
    // "--deal=7" give null, so a caller has to cut the argument at '=' first.
    if (option.name == name) {
      return &option;
    }
  }
  return nullptr;
}

}  // namespace duo
