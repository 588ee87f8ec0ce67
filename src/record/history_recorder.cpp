#include "record/history_recorder.h"

#include <ctime>
#include <exception>

#include "record/record_line.h"

namespace duo {

void HistoryRecorder::GameEnded(const DealRecord& record) {
  Append(record);
}

void HistoryRecorder::RecordUnfinished(const DealLog& log) {
  for (const DealRecord& record : log) {
    if (record.result == DealResult::NotFinished) {
      Append(record);
    }
  }
}

void HistoryRecorder::Append(const DealRecord& record) {
  std::optional<std::string> problem;
  if (!place_) {
    problem = "neither XDG_STATE_HOME nor HOME names a directory";
  } else {
    try {
      problem = AppendToHistory(*place_, RecordLine(EntryFor(record, std::time(nullptr))));
    } catch (const std::exception& error) {
      problem = error.what();  // the game goes on whatever the record does
    }
  }
  if (problem && !problem_) {
    problem_ = problem;
  }
}

std::optional<std::string> HistoryRecorder::Complaint() const {
  if (!problem_) {
    return std::nullopt;
  }
  return "no record kept: " + *problem_;
}

}  // namespace duo
