#include "record/history_recorder.h"

#include <signal.h>

#include <ctime>
#include <exception>

#include "record/record_line.h"

namespace duo {

HistoryRecorder::~HistoryRecorder() {
  for (std::thread& flush : flushes_) {
    flush.join();
  }
}

void HistoryRecorder::GameEnded(const DealRecord& record) {
  Append(record, false);
}

void HistoryRecorder::Finish(const DealLog& log) {
  for (const DealRecord& record : log) {
    if (record.result == DealResult::NotFinished) {
      Append(record, true);
    }
  }
  for (std::thread& flush : flushes_) {
    flush.join();
  }
  flushes_.clear();
}

std::optional<std::string> HistoryRecorder::Complaint() {
  std::lock_guard lock(mutex_);
  if (!problem_) {
    return std::nullopt;
  }
  return "no record kept: " + *problem_;
}

void HistoryRecorder::Append(const DealRecord& record, bool flushNow) {
  if (!place_) {
    Keep("neither XDG_STATE_HOME nor HOME names a directory");
    return;
  }
  try {
    const Appended appended =
        AppendUnflushed(*place_, RecordLine(EntryFor(record, std::time(nullptr))));
    if (appended.problem) {
      Keep(appended.problem);
    } else if (flushNow) {
      Keep(FlushAppended(*place_, appended));
    } else {
      FlushBeside(appended);
    }
  } catch (const std::exception& error) {
    Keep(error.what());  // the game goes on whatever the record does
  }
}

// The flushing thread takes no signal: they are the program's to answer, on its own threads.
void HistoryRecorder::FlushBeside(const Appended& appended) {
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    flushes_.emplace_back([this, appended] { Keep(FlushAppended(*place_, appended)); });
  } catch (const std::exception&) {
    Keep(FlushAppended(*place_, appended));  // no thread to be had: flushed here, then
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void HistoryRecorder::Keep(const std::optional<std::string>& problem) {
  std::lock_guard lock(mutex_);
  if (problem && !problem_) {
    problem_ = problem;
  }
}

}  // namespace duo
