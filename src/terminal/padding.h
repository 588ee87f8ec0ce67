#pragma once

#include <string>
#include <string_view>

namespace duo {

// When a terminal description's delays ($<n>, $<n*>, $<n/>) are made, as curses' tputs makes
// them: a mandatory one (/) always, any other only on a line without flow control (no xon) at or
// above the padding baud rate (pb). A delay is made of pad characters, as many as the line sends
// in its time.
struct PaddingRules {
  bool plainDelays = false;  // !xon && pb > 0 && the line's baud rate >= pb
  int baud = 0;              // the line's speed, bits per second
  char padCharacter = '\0';  // pad, or NUL
  bool canPad = true;        // !npc: the terminal takes pad characters
};

// `bytes` with every delay marker replaced by its pad characters, or taken out where the rules
// need no delay. A terminal without pad characters (npc) would need a pause in the middle of one
// write, which no terminal emulated today needs: its delays go. A `$` that starts no well-formed
// marker stays as it is.
std::string Padded(std::string_view bytes, const PaddingRules& rules = {});

}  // namespace duo
