#include <gtest/gtest.h>

#include <string>

#include "record/outcome_chart.h"
#include "record/record_line.h"

namespace duo {
namespace {

std::string Bar(int eighths) {
  static const char* const kPartial[] = {"",       "\u258F", "\u258E", "\u258D",
                                         "\u258C", "\u258B", "\u258A", "\u2589"};
  std::string bar;
  for (int i = 0; i < eighths / 8; ++i) {
    bar += "\u2588";
  }
  return bar + kPartial[eighths % 8];
}

// A record fixture: 12 won, 3 with 2 cards left, 1 with 4, none with 6, 5 with 8, 24 over the
// edge, and 2 not finished, which have no line.
OutcomeCounts Fixture() {
  const char* const kOutcomes[] = {"won",    "2-left",        "4-left",
                                   "8-left", "over-the-edge", "not-finished"};
  const int kTimes[] = {12, 3, 1, 5, 24, 2};
  std::string text;
  for (int outcome = 0; outcome < 6; ++outcome) {
    for (int i = 0; i < kTimes[outcome]; ++i) {
      text += std::string("2026-12-20T10:00:00Z\t42\t") + kOutcomes[outcome] + "\twinnable\n";
    }
  }
  OutcomeCounts counts;
  for (const RecordEntry& entry : ReadRecord(text).entries) {
    counts.Add(entry);
  }
  return counts;
}

// The longest bar is 30 wide (240 eighths); the others in proportion to it, to the nearest
// eighth or the nearest '#'.
TEST(OutcomeChart, BarsInProportionInEighthsOrHashes) {
  const OutcomeCounts counts = Fixture();
  EXPECT_EQ(OutcomeChart(counts, ChartGlyphs::Blocks),
            "won            " + Bar(120) + " 12\n" +    //
                "2 cards left   " + Bar(30) + " 3\n" +  // 3.75 characters
                "4 cards left   " + Bar(10) + " 1\n" +  // 1.25
                "8 cards left   " + Bar(50) + " 5\n" +  // 6.25
                "over the edge  " + Bar(240) + " 24\n");
  EXPECT_EQ(OutcomeChart(counts, ChartGlyphs::Hashes),
            "won            ############### 12\n"
            "2 cards left   #### 3\n"
            "4 cards left   # 1\n"
            "8 cards left   ###### 5\n"
            "over the edge  ############################## 24\n");
  EXPECT_EQ(OutcomeChartWords(counts),
            "Outcomes: won 12 times, 2 cards left 3 times, 4 cards left 1 time, 8 cards left 5 "
            "times, over the edge 24 times.");
}

TEST(OutcomeChart, EdgesOfTheChart) {
  OutcomeCounts counts;
  EXPECT_EQ(OutcomeChart(counts, ChartGlyphs::Blocks), "");
  EXPECT_EQ(OutcomeChartWords(counts), "");
  counts.Add({.result = DealResult::NotFinished});
  EXPECT_EQ(OutcomeChart(counts, ChartGlyphs::Hashes), "") << "no finished game, no chart";

  // A count far below the longest still shows, as one eighth or one '#'; labels pad to the
  // longest label there is.
  counts.overTheEdge = 1;
  counts.won = 100000;
  EXPECT_EQ(OutcomeChart(counts, ChartGlyphs::Blocks),
            "won            " + Bar(240) + " 100000\nover the edge  " + Bar(1) + " 1\n");
  counts.overTheEdge = 0;
  EXPECT_EQ(OutcomeChart(counts, ChartGlyphs::Hashes),
            "won  ############################## 100000\n");
}

}  // namespace
}  // namespace duo
