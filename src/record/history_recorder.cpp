#include "record/history_recorder.h"

#include <ctime>
#include <exception>

#include "record/record_line.h"
#include "system/thread_signals.h"

namespace duo {

HistoryRecorder::~HistoryRecorder() {
  JoinFlushes();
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
  JoinFlushes();
}

void HistoryRecorder::JoinFlushes() {
  for (Flush& flush : flushes_) {
    flush.thread.join();
  }
  flushes_.clear();
}

// A thread that has ended keeps its stack until it is joined: one a game would add up over a
// long run. A flush still held by a slow disk is left for the next time, or the exit.
void HistoryRecorder::JoinDoneFlushes() {
  std::erase_if(flushes_, [](Flush& flush) {
    if (!*flush.done) {
      return false;
    }
    flush.thread.join();
    return true;
  });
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
      Keep(flush_(*place_, appended));
    } else {
      FlushBeside(appended);
    }
  } catch (const std::exception& error) {
    Keep(error.what());  // the game goes on whatever the record does
  }
}

// The flushing thread takes no signal but a fault's: they are the program's to answer, on its
// own threads.
void HistoryRecorder::FlushBeside(const Appended& appended) {
  JoinDoneFlushes();
  const sigset_t before = BlockAllButFaults();
  try {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([this, appended, done] {
      Keep(flush_(*place_, appended));
      *done = true;
    });
    flushes_.push_back({std::move(thread), std::move(done)});
  } catch (const std::exception&) {
    Keep(flush_(*place_, appended));  // no thread to be had: flushed here, then
  }
  RestoreSignals(before);
}

void HistoryRecorder::Keep(const std::optional<std::string>& problem) {
  std::lock_guard lock(mutex_);
  if (problem && !problem_) {
    problem_ = problem;
  }
}

}  // namespace duo
