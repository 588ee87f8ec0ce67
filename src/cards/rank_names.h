#pragma once

// The rank letters, read afresh from their list before every game.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace duo::cards {

inline constexpr int kRanks = 13;
// The rank letters as one list, read item by item before every game.
inline constexpr std::string_view kRankLetterList = " A, 2, 3, 4, 5, 6, 7, 8, 9, T, J, Q, K";

// The rank letters, index 1 (ace) to 13 (king).
struct RankNames {
  std::array<std::string, kRanks> names{};

  const std::string& At(int rank) const { return names[rank - 1]; }
  std::string& At(int rank) { return names[rank - 1]; }
};

// Reads 13 items of the rank-letter list from `readPosition` on, leaving the position after
// the last one; a game that does not rewind it first finds the list used up.
void LoadRankNames(RankNames& rankNames, std::size_t& readPosition);

}  // namespace duo::cards
