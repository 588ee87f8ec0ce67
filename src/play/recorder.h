#pragma once

#include "play/deal_log.h"

namespace duo {

// Where a game goes the moment its outcome is known, before its tones: the front's record of
// games (a file, the browser's storage). The game never waits on it and never learns whether
// it worked; a recorder that fails says so itself, after the run.
class GameRecorder {
 public:
  virtual ~GameRecorder() = default;
  // A game was dealt (its result not yet known), for a recorder that must keep it unfinished
  // should the run be cut short in a way the program never hears of, as a closed web page.
  virtual void GameDealt(const DealRecord& /*record*/) {}
  virtual void GameEnded(const DealRecord& record) = 0;
};

}  // namespace duo
