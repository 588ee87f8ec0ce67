#include "cards/rank_names.h"

namespace duo::cards {
namespace {

bool IsLeadingSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// One item: leading blanks skipped, up to the next comma or the end, trailing blanks dropped,
// the comma consumed. Past the end it gives the empty text.
std::string ReadItem(std::size_t& position) {
  const std::string_view list = kRankLetterList;
  while (position < list.size() && IsLeadingSpace(list[position])) {
    ++position;
  }
  std::string item;
  while (position < list.size() && list[position] != ',') {
    item.push_back(list[position++]);
  }
  if (position < list.size()) {
    ++position;
  }
  while (!item.empty() && item.back() == ' ') {
    item.pop_back();
  }
  return item;
}

}  // namespace

void LoadRankNames(RankNames& rankNames, std::size_t& readPosition) {
  for (int rank = 1; rank <= kRanks; ++rank) {
    rankNames.At(rank) = ReadItem(readPosition);
  }
}

}  // namespace duo::cards
