#pragma once

#include "play/recorder.h"

namespace duo::web {

// The player's record in the browser's storage, kept by the page: each game appended as its
// outcome is known, and, from the moment it is dealt, the line the page appends should it be
// closed or reloaded before the game ends.
class WebRecorder : public GameRecorder {
 public:
  void GameDealt(const DealRecord& record) override;
  void GameEnded(const DealRecord& record) override;
};

// The statistics of the record as stored now, handed to the page for the end of the run; none
// when the storage cannot be read.
void ShowRecordStatistics();

}  // namespace duo::web
