#pragma once

// The statistics of the record of games (played, won, streaks, winnable deals lost) and the
// words --stats says them in.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "record/record_line.h"

namespace duo {

inline constexpr std::size_t kListedLostDeals = 5;

// What the record says, in the order its lines stand. A game not finished counts as played and
// not won, so it ends a winning streak.
struct RecordStatistics {
  int played = 0;
  int won = 0;
  int currentStreak = 0;  // wins since the last game that was not won
  int bestStreak = 0;
  int winnableLost = 0;  // games lost (over the edge or cards left) on deals some answers win
  std::vector<std::uint32_t> lastWinnableLost;  // their deals, most recent first, each once
  std::optional<std::uint32_t> lastDeal;
};

// The statistics of a record taken entry by entry, in memory that does not grow with it.
class StatisticsTally {
 public:
  void Add(const RecordEntry& entry);
  const RecordStatistics& Statistics() const { return statistics_; }

 private:
  RecordStatistics statistics_;
};

RecordStatistics Summarize(const std::vector<RecordEntry>& entries);

// The summary of --stats, line by line:
//   games: 12 played, 5 won (42 %)
//   winning streak: 1 now, 3 best
//   winnable deals lost: 4 (the last: 99, 1234, 42)
//   last deal played: 4711
// or "no games played yet" alone, with no game.
std::string StatisticsText(const RecordStatistics& statistics);

// The warning for lines that could not be read, e.g. "2 lines of the record could not be read
// and were skipped"; no line feed.
std::string SkippedLinesText(int skipped);

}  // namespace duo
