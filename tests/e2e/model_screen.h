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
