#pragma once

#include <cstdint>
#include <optional>

#include "console/console.h"
#include "console/ports.h"
#include "play/deal_log.h"
#include "play/events.h"
#include "play/recorder.h"

namespace duo {

// How a run chooses its deals: `firstDeal` first when given, else the deal of the day
// `dayOfDeal` first when given; the rest from the time of day, winnable ones only when
// `winnableOnly`.
struct DealPlan {
  std::optional<std::uint32_t> firstDeal{};
  std::optional<std::int64_t> dayOfDeal{};
  bool winnableOnly = false;
};

// The whole run: title screen, instructions on request, games for as long as the player wants,
// then the exit. Returns the exit status. The first game is deal `firstDeal` when one is given;
// every game is logged in `log` as it is dealt and its result as it is decided, so the log
// stands as far as the run got when a SessionEnd ends it early. The `recorder`, when given, is
// told of each game as its outcome is decided; `events`, when given, of everything that happens
// (it must outlive the Console, which tells it of the lines it refuses).
int RunProgram(Console& console, Clock& clock, const DealPlan& plan, DealLog& log,
               GameRecorder* recorder = nullptr, GameEvents* events = nullptr);
int RunProgram(Console& console, Clock& clock, std::optional<std::uint32_t> firstDeal, DealLog& log,
               GameRecorder* recorder = nullptr, GameEvents* events = nullptr);
// A run with every deal from the time of day, its log left unread.
int RunProgram(Console& console, Clock& clock);

}  // namespace duo
