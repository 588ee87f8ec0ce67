#pragma once

// The run's log of deals: each game's deal number and result, and the words they are shown in
// (the deal lines, "deal N: ...", and the deal's title).

#include <cstdint>
#include <string>
#include <vector>

namespace duo {

inline constexpr std::uint32_t kLargestDeal = (1u << 24) - 1;

enum class DealResult { NotFinished, Won, LostOverTheEdge, LostCardsLeft };

// One game of a run: its deal number (the random state right after the shuffle's seeding, which
// fixes the whole deal) and how it ended.
struct DealRecord {
  std::uint32_t deal = 0;
  DealResult result = DealResult::NotFinished;
  int cardsLeft = 0;  // on the table at the end, for LostCardsLeft
};

// The games of a run in the order they were dealt. A record is added at each shuffle and its
// result filled in at the outcome, so a run cut short still leaves the log as it stood.
using DealLog = std::vector<DealRecord>;

// "deal 42: lost, 6 cards left", "deal 1234567: won", "deal 7654321: lost over the edge",
// "deal 99: not finished"; a lost deal that some answers would have won adds " (it could have
// been won)". No line feed.
std::string DealLine(const DealRecord& record);
// "DUO-DROP - deal 42", for a title bar.
std::string DealTitle(std::uint32_t deal);

}  // namespace duo
