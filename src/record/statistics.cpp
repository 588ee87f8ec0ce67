/*
 * Condenses a record into running figures and prints them as text. StatisticsTally takes entries
 * one at a time, and Summarize feeds it a whole vector. The order of entries matters: streaks, the
 * list of lost deals and the last deal all take the latest entry added as the most recent game.
 */
#include "record/statistics.h"

#include <algorithm>

namespace duo {
namespace {

bool Lost(DealResult result) {
  return result == DealResult::LostOverTheEdge || result == DealResult::LostCardsLeft;
}

// Rounded to the nearest whole number, halves up; in 128 bits, since 200 times a count of 64
// does not fit in 64.
__extension__ using Wide = unsigned __int128;
std::uint64_t Percent(std::uint64_t part, std::uint64_t whole) {
  // Doubling both sides adds the half without fractions: 1 of 8 is 208 / 16, so 13. `whole` must
  // not be 0; StatisticsText returns before this when nothing was played.
  return static_cast<std::uint64_t>((200 * Wide{part} + whole) / (2 * Wide{whole}));
}

}  // namespace

void StatisticsTally::Add(const RecordEntry& entry) {
  RecordStatistics& s = statistics_;
  ++s.played;
  if (entry.result == DealResult::Won) {
    ++s.won;
    s.bestStreak = std::max(s.bestStreak, ++s.currentStreak);
  } else {
    // An unfinished game ends the streak too, though it is not counted as lost below.
    s.currentStreak = 0;
  }
  if (Lost(entry.result) && entry.winnable) {
    // Counts each loss, so a deal lost twice adds 2 here but stands once in the list.
    ++s.winnableLost;
    // The most recent first, each deal once: a deal lost again moves to the front.
    std::erase(s.lastWinnableLost, entry.deal);
    s.lastWinnableLost.insert(s.lastWinnableLost.begin(), entry.deal);
    // One entry at most was added, so dropping one from the back restores the limit.
    if (s.lastWinnableLost.size() > kListedLostDeals) {
      s.lastWinnableLost.pop_back();
    }
  }
  s.lastDeal = entry.deal;
}

RecordStatistics Summarize(const std::vector<RecordEntry>& entries) {
  StatisticsTally tally;
  for (const RecordEntry& entry : entries) {
    tally.Add(entry);
  }
  return tally.Statistics();
}

std::string StatisticsText(const RecordStatistics& s) {
  if (s.played == 0) {
    return "no games played yet\n";
  }
  std::string text = "games: " + std::to_string(s.played) + " played, " + std::to_string(s.won) +
                     " won (" + std::to_string(Percent(s.won, s.played)) + " %)\n";
  text += "winning streak: " + std::to_string(s.currentStreak) + " now, " +
          std::to_string(s.bestStreak) + " best\n";
  text += "winnable deals lost: " + std::to_string(s.winnableLost);
  if (!s.lastWinnableLost.empty()) {
    text += " (the last: ";
    for (std::size_t i = 0; i < s.lastWinnableLost.size(); ++i) {
      text += (i == 0 ? "" : ", ") + std::to_string(s.lastWinnableLost[i]);
    }
    text += ")";
  }
  // Add sets the last deal for every entry, so it has a value once `played` is above 0.
  text += "\nlast deal played: " + std::to_string(*s.lastDeal) + "\n";
  return text;
}

std::string SkippedLinesText(std::uint64_t skipped) {
  return std::to_string(skipped) +
         (skipped == 1 ? " line of the record could not be read and was skipped"
                       : " lines of the record could not be read and were skipped");
}

}  // namespace duo
