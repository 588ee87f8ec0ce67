#pragma once

#include "play/deal_log.h"

namespace duo {

// Where a game goes the moment its outcome is known, before its tones: the front's record of
// games (a file, the browser's storage). The game never waits on it and never learns whether
// it worked; a recorder that fails says so itself, after the run.
class GameRecorder {
 public:
  virtual ~GameRecorder() = default;
  virtual void GameEnded(const DealRecord& record) = 0;
};

}  // namespace duo
