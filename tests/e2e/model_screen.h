#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "pane_grid.h"
#include "play/deal_log.h"

namespace duo::e2e {

// The game itself, run on fakes (time of day 12:34:56.50, a scripted keyboard): what the real
// program must show after the same keys.
struct ModelRun {
  Screen screen;
  bool waiting = false;  // the keys ran out at a question, rather than the program ending
  int status = 0;        // the exit status, when the program ended
  DealLog log;           // the games dealt, as far as the keys went
};

// The environment, as NAME=VALUE, that gives the real program the model's time of day. `faketime`
// itself forks and is killed by a signal meant for the game before the game can report its own
// status, so the library it preloads is preloaded directly, with the settings it would pass
// ($LIB is the dynamic loader's). A build with AddressSanitizer refuses to start behind a
// preloaded library unless told not to check. Nor is the leak check run at the exit of a
// sanitized game: a game ended within a second of a sound leaves the audio library's memory and
// threads as they are, the window system's libraries keep theirs for the process's life, and the
// check's stopping of those threads fails under the preloaded library. The unit tests check the
// game's own memory.
std::vector<std::string> ModelTimeOfDay();

// `keys` in the scripted keyboard's notation: '\r' is ENTER, '\b' Backspace. The first game is
// deal `firstDeal` when one is given, as with --deal.
ModelRun RunModel(std::string_view keys, std::optional<std::uint32_t> firstDeal = std::nullopt);

// The UTF-8 character a code page 437 code of the game's screen is drawn with.
std::string Glyph(std::uint8_t code);
// Whether the code is one of the suit symbols or half blocks, which have ASCII stand-ins.
bool HasStandIn(std::uint8_t code);

struct Expectation {
  bool asciiStandIns = false;  // suit symbols and half blocks as any visible ASCII character
  bool colours = true;         // false: no colours; card faces (background 7) in reverse video
};

// Every cell where the pane does not show what the model holds; empty when they agree. A blank's
// foreground cannot be seen, so only its background counts.
std::vector<std::string> Differences(const Screen& model, const PaneGrid& pane,
                                     const Expectation& expectation);

// The model screen laid out like DescribeGrid, for failure logs.
std::string DescribeScreen(const Screen& screen);
// The model's screen as the pane would show it.
PaneGrid GridOf(const Screen& screen);

}  // namespace duo::e2e
