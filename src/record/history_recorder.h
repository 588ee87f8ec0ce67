#pragma once

#include <optional>
#include <string>
#include <utility>

#include "play/deal_log.h"
#include "play/recorder.h"
#include "record/history_file.h"

namespace duo {

// The record in the user's state file, for the terminal and the window: each game appended as
// its outcome is known, and at the exit the game a signal or a hang-up cut short. A failure
// leaves the game as it is; the first one is kept for one line after the exit.
class HistoryRecorder : public GameRecorder {
 public:
  // No place (no HOME): every game fails, as a directory that cannot be made would.
  explicit HistoryRecorder(std::optional<HistoryPlace> place) : place_(std::move(place)) {}

  void GameEnded(const DealRecord& record) override;
  // The games of the run that never ended, as not finished; called once, at the exit.
  void RecordUnfinished(const DealLog& log);
  // "no record kept: cannot make /home/ann/.local/state: Permission denied", or nothing.
  std::optional<std::string> Complaint() const;

 private:
  void Append(const DealRecord& record);
  std::optional<HistoryPlace> place_;
  std::optional<std::string> problem_;
};

}  // namespace duo
