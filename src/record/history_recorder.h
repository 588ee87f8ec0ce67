#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "play/deal_log.h"
#include "play/recorder.h"
#include "record/history_file.h"

namespace duo {

// The record in the user's state file, for the terminal and the window: each game appended as
// its outcome is known, and at the exit the game a signal or a hang-up cut short. The game waits
// only for the write; the flush to the disk, as slow as the disk is, goes on beside it and is
// waited for at the exit. A failure leaves the game as it is; the first one is kept for one line
// after the exit.
class HistoryRecorder : public GameRecorder {
 public:
  // What takes an appended line to the disk: FlushAppended, or a test's own.
  using Flusher = std::function<std::optional<std::string>(const HistoryPlace&, const Appended&)>;

  // No place (no HOME): every game fails, as a directory that cannot be made would.
  explicit HistoryRecorder(std::optional<HistoryPlace> place, Flusher flush = FlushAppended)
      : place_(std::move(place)), flush_(std::move(flush)) {}
  ~HistoryRecorder() override;
  HistoryRecorder(const HistoryRecorder&) = delete;
  HistoryRecorder& operator=(const HistoryRecorder&) = delete;

  void GameEnded(const DealRecord& record) override;
  // At the exit: the games of the run that never ended go in as not finished, and every flush
  // is waited for.
  void Finish(const DealLog& log);
  // "no record kept: cannot make /home/ann/.local/state: Permission denied", or nothing; once
  // Finish has returned.
  std::optional<std::string> Complaint();

 private:
  // A flush on its own thread, and whether it has returned, so that it can be joined then.
  struct Flush {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };

  void Append(const DealRecord& record, bool flushNow);
  void FlushBeside(const Appended& appended);
  void JoinDoneFlushes();
  void JoinFlushes();
  void Keep(const std::optional<std::string>& problem);

  std::optional<HistoryPlace> place_;
  Flusher flush_;
  std::mutex mutex_;  // for problem_, which the flushes set too
  std::optional<std::string> problem_;
  std::vector<Flush> flushes_;
};

}  // namespace duo
