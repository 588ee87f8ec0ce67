#pragma once

// The run's log of deals: each game's deal number and result, and the words they are shown in
// (the deal lines, "deal N: ...", and the deal's title).

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace duo {

inline constexpr std::uint32_t kLargestDeal = (1u << 24) - 1;
inline constexpr int kPlayableCardCount = 40;

enum class DealResult { NotFinished, Won, LostOverTheEdge, LostCardsLeft };

// One game of a run: its deal number (the random state right after the shuffle's seeding, which
// fixes the whole deal) and how it ended.
struct DealRecord {
  std::uint32_t deal = 0;
  DealResult result = DealResult::NotFinished;
  int cardsLeft = 0;  // on the table at the end, for LostCardsLeft
  // Bit K - 1: the pair offered after the Kth playable card was taken.
  std::bitset<kPlayableCardCount> pairsTaken{};
  // The day (since 1970-01-01, in UTC) whose deal of the day this is; none for any other game.
  std::optional<std::int64_t> dayOfDeal{};
};

// The games of a run in the order they were dealt. A record is added at each shuffle and its
// result filled in at the outcome, so a run cut short still leaves the log as it stood.
using DealLog = std::vector<DealRecord>;

// "deal 42: lost, 6 cards left", "deal 1234567: won", "deal 7654321: lost over the edge",
// "deal 99: not finished"; then, in one parenthesis and joined by "; ", the deal of the day's
// date ("the deal of 2027-01-03") and, for a lost deal that some answers would have won, where
// its win slipped away ("it could have been won: the pair at card 17 was passed"). No line feed.
std::string DealLine(const DealRecord& record);
// "DUO-DROP 2027-01-03: won", "DUO-DROP 2027-01-03: lost, 4 cards left": the deal of the day's
// outcome to share, without its number; nothing for any other game, or one not finished.
std::optional<std::string> DayShareLine(const DealRecord& record);
// "DUO-DROP - deal 42", for a title bar.
std::string DealTitle(std::uint32_t deal);

}  // namespace duo
