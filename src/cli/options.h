#pragma once

// The command line's options, read by every front (the page reads its address the same way).

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace duo {

struct Options {
  bool quiet = false;   // no tones and no bell; the timing stays
  bool ascii = false;   // ASCII stand-ins for the suit symbols and half blocks
  bool colour = true;   // false: no colours, card faces in reverse video
  bool window = false;  // play in a window of the program's own rather than the terminal
  bool plain = false;   // play in plain text, one line at a time, with no screen drawn
  bool record = true;   // false: the record of games is neither read nor written

  bool winnable = false;  // deals that cannot be won are passed over
  bool daily = false;     // the first game is the deal of the day `today`

  // --deal N: the first game's deal number
  std::optional<std::uint32_t> deal;
  // The day it is in UTC, in days since 1970-01-01, for --daily: the front's to fill in, as the
  // command line does not say it.
  std::int64_t today = 0;
};

struct CommandLine {
  enum class Action { Play, Help, Version, Stats, Fail };
  Action action = Action::Play;
  Options options;
  std::string message;  // Help, Version: the text for stdout; Fail: the line for stderr
  int status = 0;       // the exit status for Help, Version and Fail
  // Fail for a value refused: the argument that gave it ("--deal=x", or "--deal" when the value
  // was the next argument or missing); empty for any other failure.
  std::string refused;
};

// Reads the arguments after the program name; `noColor` is the NO_COLOR variable or null.
CommandLine ParseCommandLine(std::span<const char* const> arguments, const char* noColor);

}  // namespace duo
