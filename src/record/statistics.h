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
// not won, so it ends a winning streak. The counts have 64 bits: a record of years of scripted
// games passes 2^31 lines.
struct RecordStatistics {
  std::uint64_t played = 0;
  std::uint64_t won = 0;
  std::uint64_t currentStreak = 0;  // wins since the last game that was not won
  std::uint64_t bestStreak = 0;
  std::uint64_t winnableLost = 0;  // games lost (over the edge or cards left) on winnable deals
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
std::string SkippedLinesText(std::uint64_t skipped);

}  // namespace duo
