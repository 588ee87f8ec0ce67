#pragma once

// The record as a picture: a bar for each outcome, in proportion to how often it came, for the
// end of --stats and the page's end of a run. Text only; nothing here writes anywhere.

#include <array>
#include <cstdint>
#include <string>

#include "record/record_line.h"

namespace duo {

// The finished games of a record by outcome; games not finished are not counted.
class OutcomeCounts {
 public:
  void Add(const RecordEntry& entry);
  std::int64_t won = 0;
  std::array<std::int64_t, 9> cardsLeft{};  // [K]: lost with K cards left, 1 to 8
  std::int64_t overTheEdge = 0;
};

enum class ChartGlyphs {
  Blocks,  // UTF-8 block characters, to an eighth of a character
  Hashes,  // '#', a whole character each
};

inline constexpr int kLongestBar = 30;  // characters

// One line for each outcome that occurs, in the order won, 1 to 8 cards left, over the edge:
// its label, padded so the bars start together, the bar (the longest kLongestBar wide, any
// count above zero at least an eighth or one '#'), a blank and the count; each line ended by a
// line feed. Empty when no game was finished.
//   won            ███████████████ 4
//   over the edge  ██████████████████████████████ 8
std::string OutcomeChart(const OutcomeCounts& counts, ChartGlyphs glyphs);

// The same in words, for a screen reader: "Outcomes: won 4 times, over the edge 8 times." or
// "" when no game was finished.
std::string OutcomeChartWords(const OutcomeCounts& counts);

}  // namespace duo
