#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "narrator/narrated_ports.h"
#include "narrator/narrator.h"
#include "plain/line_keyboard.h"
#include "play/deal_log.h"
#include "support/fakes.h"

namespace duo::test {

// The plain front's narrator and line keyboard on the fakes' display, speaker and clock: the
// answers come through a pipe from `input`, written ahead and closed, and every line said is
// kept. What the real program with --plain writes on standard output, but for its exit lines.
struct PlainRig {
  explicit PlainRig(const std::string& input);
  ~PlainRig();
  PlainRig(const PlainRig&) = delete;
  PlainRig& operator=(const PlainRig&) = delete;

  // Runs the program until it ends or the input does; its status.
  int Run(std::uint32_t deal);

  std::vector<std::string> said;
  narrator::Narrator narrator{[this](const std::string& line) { said.push_back(line); }};
  FakeClock clock;
  MemoryDisplay memory;
  RecordingSpeaker speaker{clock};
  int input = -1;
  plain::LineKeyboard lines;
  narrator::NarratedKeyboard narratedKeyboard{lines, narrator};
  narrator::NarratedSpeaker narratedSpeaker{speaker, narrator};
  Console console{memory, narratedKeyboard, narratedSpeaker};
  DealLog log;
};

// What `duo-drop --plain --deal DEAL` writes on standard output for `input`: the lines said on
// the fakes, then the exit line of each game.
std::vector<std::string> PlainOutputOnFakes(std::uint32_t deal, const std::string& input);

}  // namespace duo::test
