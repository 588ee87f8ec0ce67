/*
 * Checks the statistics text made from a record. Most cases write a small record as text, which
 * goes through ReadRecord, Summarize and StatisticsText, and compare the resulting lines. The last
 * test fills RecordStatistics by hand instead, because its counts are far too large to reach by
 * writing out games.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/record_line.h"
#include "record/statistics.h"

namespace duo {
namespace {

// Splits at line feeds and leaves them out. For "a\nb\n" the start moves from 0 to 2 to 4, the
// text's size. Without a final line feed the start stops short, the check fails and the remainder
// is not returned.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "the text ends with a line feed";
  return lines;
}

std::string SummaryOf(const std::string& record) {
  const RecordContents contents = ReadRecord(record);
  // A mistyped fixture line would otherwise just drop out and show up as a puzzling count.
  EXPECT_EQ(contents.skipped, 0);
  return StatisticsText(Summarize(contents.entries));
}

// Thirteen games: a streak of three, a game not finished, losses on six winnable deals (one lost
// twice, listed once) of which the five most recent are listed, then a win.
constexpr const char* kFixture =
    "2026-12-20T10:00:00Z\t11\twon\twinnable\n"
    "2026-12-20T10:05:00Z\t12\twon\twinnable\n"
    "2026-12-20T10:10:00Z\t13\twon\twinnable\n"
    "2026-12-20T10:15:00Z\t14\tnot-finished\twinnable\n"
    "2026-12-21T08:55:00Z\t15\t3-left\twinnable\n"
    "2026-12-21T09:00:00Z\t100\tover-the-edge\twinnable\n"
    "2026-12-21T09:05:00Z\t42\tover-the-edge\tunwinnable\n"
    "2026-12-21T09:10:00Z\t200\t2-left\twinnable\n"
    "2026-12-21T09:15:00Z\t300\t4-left\twinnable\n"
    "2026-12-21T09:20:00Z\t400\tover-the-edge\twinnable\n"
    "2026-12-21T09:25:00Z\t500\t6-left\twinnable\n"
    "2026-12-21T09:30:00Z\t300\tover-the-edge\twinnable\n"
    "2026-12-24T22:51:03Z\t4711\twon\twinnable\n";

TEST(RecordStatistics, SummaryOfASmallRecordLineByLine) {
  // 4 of 13 is 30.8 percent, and the unfinished game counts as played. The seven losses include
  // both of deal 300, but not the unwinnable deal 42 or the unfinished deal 14. The list runs from
  // the latest loss back, naming 300 once at its later place, which leaves deal 15 as the sixth
  // and out.
  EXPECT_EQ(Lines(SummaryOf(kFixture)),
            (std::vector<std::string>{
                "games: 13 played, 4 won (31 %)",
                "winning streak: 1 now, 3 best",
                "winnable deals lost: 7 (the last: 300, 500, 400, 200, 100)",
                "last deal played: 4711",
            }));
}

TEST(RecordStatistics, EdgesOfTheSummary) {
  EXPECT_EQ(SummaryOf(""), "no games played yet\n");
  // Rounded to the nearest percent, halves up; a game not finished ends the streak.
  EXPECT_EQ(
      Lines(SummaryOf("2026-12-20T10:00:00Z\t1\twon\twinnable\n"
                      "2026-12-20T10:00:00Z\t2\tnot-finished\tunwinnable\n"
                      "2026-12-20T10:00:00Z\t3\twon\twinnable\n"
                      "2026-12-20T10:00:00Z\t4\twon\twinnable\n"
                      "2026-12-20T10:00:00Z\t5\t1-left\tunwinnable\n"
                      "2026-12-20T10:00:00Z\t6\t1-left\tunwinnable\n"
                      "2026-12-20T10:00:00Z\t7\t1-left\tunwinnable\n"
                      "2026-12-20T10:00:00Z\t8\twon\twinnable\n")),
      (std::vector<std::string>{"games: 8 played, 4 won (50 %)", "winning streak: 1 now, 2 best",
                                "winnable deals lost: 0", "last deal played: 8"}));
  struct Share {
    int won;
    int played;
    const char* line;
  };
  // 1 of 8 is 12.5 percent, the half that must go up to 13; thirds fall on both sides of a half.
  for (const Share& share :
       {Share{1, 8, "games: 8 played, 1 won (13 %)"}, Share{2, 3, "games: 3 played, 2 won (67 %)"},
        Share{1, 3, "games: 3 played, 1 won (33 %)"}, Share{0, 1, "games: 1 played, 0 won (0 %)"},
        Share{1, 1, "games: 1 played, 1 won (100 %)"}}) {
    std::string record;
    for (int game = 0; game < share.played; ++game) {
      // The wins come first and the remaining games are losses. Only the first summary line is
      // compared, so the streaks this makes do not matter.
      record += std::string("2026-12-20T10:00:00Z\t7\t") + (game < share.won ? "won" : "1-left") +
                "\tunwinnable\n";
    }
    EXPECT_EQ(Lines(SummaryOf(record)).at(0), share.line);
  }
  EXPECT_EQ(SkippedLinesText(1), "1 line of the record could not be read and was skipped");
  EXPECT_EQ(SkippedLinesText(3), "3 lines of the record could not be read and were skipped");
}

// Counts past what 32 bits hold, from a record of years of scripted games.
TEST(RecordStatistics, CountsOfSixtyFourBits) {
  RecordStatistics many;
  many.played = 12'000'000'000;
  many.won = 11'000'000'000;
  // 3000000000 fits an unsigned 32-bit number but not a signed one; the other large counts here
  // fit neither.
  many.currentStreak = many.bestStreak = 3'000'000'000;
  many.winnableLost = 5'000'000'000;
  many.lastDeal = 7;
  EXPECT_EQ(Lines(StatisticsText(many)),
            (std::vector<std::string>{"games: 12000000000 played, 11000000000 won (92 %)",
                                      "winning streak: 3000000000 now, 3000000000 best",
                                      "winnable deals lost: 5000000000", "last deal played: 7"}));
  // Multiplying this count by 100 in 64 bits would wrap, so the percentage has to be worked out
  // another way to reach 100.
  many.played = many.won = UINT64_MAX;
  EXPECT_EQ(Lines(StatisticsText(many)).at(0),
            "games: 18446744073709551615 played, 18446744073709551615 won (100 %)");
  EXPECT_EQ(SkippedLinesText(2'200'000'000),
            "2200000000 lines of the record could not be read and were skipped");
}

}  // namespace
}  // namespace duo
