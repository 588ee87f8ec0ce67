/*
 * Tallies finished games by outcome and draws the tally as text, either as a bar chart or as one
 * sentence. Add fills the counts one entry at a time; both renderers then take their rows from
 * BarsOf, so they agree on labels, order and which outcomes appear. The chart needs two passes
 * over the rows, since the largest count and the widest label must be known before the first line
 * is laid out.
 */
#include "record/outcome_chart.h"

#include <algorithm>
#include <vector>

namespace duo {
namespace {

constexpr std::int64_t kEighths = 8;

struct Bar {
  std::string label;
  std::int64_t count;
};

// Outcomes that never came get no bar, so each count here is at least 1. Length relies on that: it
// divides by the largest of them.
std::vector<Bar> BarsOf(const OutcomeCounts& counts) {
  std::vector<Bar> bars;
  if (counts.won > 0) {
    bars.push_back({"won", counts.won});
  }
  for (std::size_t left = 1; left < counts.cardsLeft.size(); ++left) {
    if (counts.cardsLeft[left] > 0) {
      bars.push_back({std::to_string(left) + (left == 1 ? " card left" : " cards left"),
                      counts.cardsLeft[left]});
    }
  }
  if (counts.overTheEdge > 0) {
    bars.push_back({"over the edge", counts.overTheEdge});
  }
  return bars;
}

// `count` of `most` as a length of `units` at most, rounded to the nearest, at least 1.
std::int64_t Length(std::int64_t count, std::int64_t most, std::int64_t units) {
  // In long double: a count near the 64-bit limit times the units would overflow.
  const auto exact = static_cast<long double>(count) * static_cast<long double>(units) /
                     static_cast<long double>(most);
  // Adding a half and cutting off the fraction rounds to the nearest: 1 of 1000 in 240 units is
  // 0.24, which becomes 0 and is raised to 1, so a rare outcome still shows.
  return std::max<std::int64_t>(1, static_cast<std::int64_t>(exact + 0.5L));
}

// U+2588 FULL BLOCK, and U+258F to U+2589, one eighth to seven eighths, from the left.
std::string Blocks(std::int64_t eighths) {
  static constexpr std::array<const char*, kEighths> kPartial = {
      "", "\u258F", "\u258E", "\u258D", "\u258C", "\u258B", "\u258A", "\u2589"};
  std::string bar;
  // 43 eighths give 5 full blocks and a remainder of 3, drawn as U+258D; a remainder of 0 adds the
  // empty string.
  for (std::int64_t full = 0; full < eighths / kEighths; ++full) {
    bar += "\u2588";
  }
  return bar + kPartial[static_cast<std::size_t>(eighths % kEighths)];
}

}  // namespace

void OutcomeCounts::Add(const RecordEntry& entry) {
  switch (entry.result) {
    case DealResult::Won:
      ++won;
      break;
    case DealResult::LostOverTheEdge:
      ++overTheEdge;
      break;
    case DealResult::LostCardsLeft:
      // The number indexes the array, so one outside 1 to 8 is dropped, not counted.
      if (entry.cardsLeft >= 1 && entry.cardsLeft < static_cast<int>(cardsLeft.size())) {
        ++cardsLeft[static_cast<std::size_t>(entry.cardsLeft)];
      }
      break;
    case DealResult::NotFinished:
      break;
  }
}

std::string OutcomeChart(const OutcomeCounts& counts, ChartGlyphs glyphs) {
  const std::vector<Bar> bars = BarsOf(counts);
  std::int64_t most = 0;
  std::size_t widest = 0;
  for (const Bar& bar : bars) {
    most = std::max(most, bar.count);
    // Bytes serve as columns here because the labels are plain ASCII.
    widest = std::max(widest, bar.label.size());
  }
  std::string chart;
  for (const Bar& bar : bars) {
    chart += bar.label;
    chart.append(widest - bar.label.size() + 2, ' ');
    if (glyphs == ChartGlyphs::Blocks) {
      // Measured in eighths, 240 for the longest bar: 4 of 8 gives 120, or 15 whole blocks.
      chart += Blocks(Length(bar.count, most, kLongestBar * kEighths));
    } else {
      chart.append(static_cast<std::size_t>(Length(bar.count, most, kLongestBar)), '#');
    }
    chart += ' ';
    chart += std::to_string(bar.count);
    chart += '\n';
  }
  return chart;
}

std::string OutcomeChartWords(const OutcomeCounts& counts) {
  std::string words;
  for (const Bar& bar : BarsOf(counts)) {
    words += (words.empty() ? "Outcomes: " : ", ") + bar.label + " " + std::to_string(bar.count) +
             (bar.count == 1 ? " time" : " times");
  }
  return words.empty() ? words : words + ".";
}

}  // namespace duo
