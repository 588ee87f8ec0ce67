/*
 * Checks the text form of the game record in memory, without touching a file. Times go from
 * seconds to UTC text and back, and a game goes through EntryFor and RecordLine to a tab-separated
 * line that ParseRecordLine must turn into the same entry. Whole texts then go through ReadRecord,
 * and pieces of text through RecordReader, which hands entries to a callback and counts the lines
 * it skips. The tests share only a fixed time, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/record_line.h"
#include "record/utc_time.h"

namespace duo {
namespace {

constexpr std::int64_t kChristmasEve = 1798152663;  // 2026-12-24T22:51:03Z

TEST(RecordLine, TimesInUtcBothWays) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  // The rows sit on either side of places where calendar arithmetic slips. For -1, division that
  // rounds toward zero would give day 0; the right answer is the last second of the day before.
  // 4107542399 and 4107542400 are one second apart and go straight from 28 February to 1 March, as
  // 2100 has no leap day.
  const Case cases[] = {
      {0, "1970-01-01T00:00:00Z"},
      {kChristmasEve, "2026-12-24T22:51:03Z"},
      {951782400, "2000-02-29T00:00:00Z"},
      {4107542399, "2100-02-28T23:59:59Z"},
      {-1, "1969-12-31T23:59:59Z"},
      {1709208000, "2024-02-29T12:00:00Z"},
      // March starts the algorithms' year, and each century but the fourth leaves out a leap day.
      {1709251200, "2024-03-01T00:00:00Z"},
      {4107542400, "2100-03-01T00:00:00Z"},
      {13569465599, "2399-12-31T23:59:59Z"},
      {-2203848000, "1900-03-01T12:00:00Z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UtcText(c.seconds), c.text);
    EXPECT_EQ(ParseUtcText(c.text), c.seconds) << c.text;
  }
  // Each text is one step away from a valid one: a day, month or hour out of range, a wrong
  // separator, a missing digit or another ending. The leading plus matters because general number
  // parsers often take a sign, and "+026" has the right width.
  for (const char* bad :
       {"2026-02-29T00:00:00Z", "2100-02-29T00:00:00Z", "2026-04-31T00:00:00Z",
        "2026-00-10T00:00:00Z", "2026-13-01T00:00:00Z", "2026-12-24T24:00:00Z",
        "2026-12-24 22:51:03Z", "2026-12-2xT22:51:03Z", "2026-12-24T22:51:03",
        "2026-1-24T22:51:03Z", "2026-12-24T22:51:03+00:00", "+026-12-24T22:51:03Z"}) {
    EXPECT_EQ(ParseUtcText(bad), std::nullopt) << bad;
  }
}

TEST(RecordLine, EveryOutcomeWrittenAndReadBack) {
  struct Case {
    // The game says nothing of whether its deal can be won; EntryFor has to add that from the deal
    // number. The second row has 8 cards left, but its line names only the edge, and the entry
    // read back must still compare equal.
    DealRecord game;
    const char* line;
  };
  // Deals 3 and 5 can be won, deal 42 cannot.
  const Case cases[] = {
      {{3, DealResult::Won, 0}, "2026-12-24T22:51:03Z\t3\twon\twinnable\n"},
      {{42, DealResult::LostOverTheEdge, 8},
       "2026-12-24T22:51:03Z\t42\tover-the-edge\tunwinnable\n"},
      {{3, DealResult::LostCardsLeft, 6}, "2026-12-24T22:51:03Z\t3\t6-left\twinnable\n"},
      {{5, DealResult::NotFinished, 0}, "2026-12-24T22:51:03Z\t5\tnot-finished\twinnable\n"},
  };
  for (const Case& c : cases) {
    const RecordEntry entry = EntryFor(c.game, kChristmasEve);
    EXPECT_EQ(RecordLine(entry), c.line);
    std::string_view line = c.line;
    // RecordLine ends its line with a line feed, while ParseRecordLine is given the line without
    // one, so the last byte is dropped here.
    EXPECT_EQ(ParseRecordLine(line.substr(0, line.size() - 1)), entry) << c.line;
  }
}

TEST(RecordLine, AnythingButAWholeLineIsSkippedAndCounted) {
  const std::string good = "2026-12-24T22:51:03Z\t42\twon\tunwinnable";
  // Numbers have a single accepted spelling and a range: "042" and "01-left" fail for their
  // leading zero, 0, 9 and 10 cards left are refused, and so is deal 16777216, which is 2 to the
  // 24th. Words must match whole, so "wonder", "winnables" and "unwin" fail although they begin
  // like, or are the beginning of, a valid word.
  const std::vector<std::string> bad = {
      std::string(""),
      good + " ",
      good + "\r\r",
      "2026-12-24T22:51:03Z\t42\twon\r\tunwinnable",
      "2026-12-24T22:51:03Z\t42\twon",
      "2026-12-24T22:51:03Z  42\twon\tunwinnable",
      "2026-12-24T22:51:03Z\t042\twon\tunwinnable",
      "2026-12-24T22:51:03Z\t-1\twon\tunwinnable",
      "2026-12-24T22:51:03Z\t16777216\twon\tunwinnable",
      "2026-12-24T22:51:03Z\t42\tlost\tunwinnable",
      "2026-12-24T22:51:03Z\t42\t0-left\tunwinnable",
      "2026-12-24T22:51:03Z\t42\t9-left\tunwinnable",
      "2026-12-24T22:51:03Z\t42\t10-left\tunwinnable",
      "2026-12-24T22:51:03Z\t42\t01-left\tunwinnable",
      "2026-12-24T22:51:03Z\t42\t-left\tunwinnable",
      "2026-12-24T22:51:03Z\t42\t6-lefty\tunwinnable",
      "2026-12-24T22:51:03Z\t42\twonder\tunwinnable",
      "2026-12-24T22:51:03Z\t123456789\twon\tunwinnable",
      "2026-12-24T22:51:03Z\t\twon\tunwinnable",
      "2026-12-24T22:51:03Z\t42\twon\tmaybe",
      "2026-12-24T22:51:03Z\t42\twon\twinnables",
      "2026-12-24T22:51:03Z\t42\twon\tunwin",
      std::string("2026-12-24T22:51:03Z\t4\0"
                  "2\twon\tunwinnable",
                  38),
  };
  for (const std::string& line : bad) {
    EXPECT_EQ(ParseRecordLine(line), std::nullopt) << line;
  }

  // Garbage bytes in the middle, and a last line cut short by a write that never ended (its
  // fields would read as whole).
  const std::string text = good + "\n\xff\xfe\x01junk\n" + good + "\n" + good;
  const RecordContents contents = ReadRecord(text);
  EXPECT_EQ(contents.entries.size(), 2u);
  EXPECT_EQ(contents.skipped, 2);
  // An empty text has no last line to be cut, so it must not count as a skipped one.
  EXPECT_EQ(ReadRecord("").skipped, 0);
  EXPECT_EQ(ReadRecord("").entries.size(), 0u);
}

// A later version's record: more fields after the fourth (empty ones too), and lines ended by
// CR LF. Each is read by its first four fields.
TEST(RecordLine, ALaterVersionsLinesReadAsGames) {
  const std::string later =
      "2026-12-24T22:51:03Z\t42\twon\tunwinnable\t\n"
      "2026-12-24T22:52:03Z\t3\t6-left\twinnable\t1.4\tseconds=95\n"
      "2026-12-24T22:53:03Z\t5\tnot-finished\twinnable\r\n"
      "2026-12-24T22:54:03Z\t7\tover-the-edge\tunwinnable\tstreak=2\r\n";
  const RecordContents contents = ReadRecord(later);
  EXPECT_EQ(contents.skipped, 0);
  // The third line's CR directly follows its fourth field and must come off before the word is
  // compared; in the last line it follows an extra field instead.
  const std::vector<RecordEntry> wanted = {
      {kChristmasEve, 42, DealResult::Won, 0, false},
      {kChristmasEve + 60, 3, DealResult::LostCardsLeft, 6, true},
      {kChristmasEve + 120, 5, DealResult::NotFinished, 0, true},
      {kChristmasEve + 180, 7, DealResult::LostOverTheEdge, 0, false},
  };
  EXPECT_EQ(contents.entries, wanted);
}

// However the file comes in pieces, the same lines are read; a line longer than any record line
// is skipped whole, even when its first fields are a game's.
TEST(RecordLine, ReadPieceByPieceWithOverlongLinesSkipped) {
  const std::string good = "2026-12-24T22:51:03Z\t42\twon\tunwinnable";
  // Exactly kLongestRecordLine bytes: the good line, one tab and filler for the rest. One more
  // byte, the "y" added below, makes the shortest line that must be skipped.
  const std::string longest = good + "\t" + std::string(kLongestRecordLine - good.size() - 1, 'x');
  const std::string text = good + "\n" + longest + "\n" + longest + "y\n" +
                           std::string(1 << 20, 'z') + "\n" + good + "\n" + longest;
  // One byte at a time puts a piece boundary at every place in the text, seven lets boundaries
  // drift through the lines, and the last size hands over everything at once.
  for (std::size_t piece : {std::size_t{1}, std::size_t{7}, kLongestRecordLine, text.size()}) {
    SCOPED_TRACE(piece);
    int entries = 0;
    // A wrong deal adds 100, so it cannot make up for a missing entry in the expected total of 3.
    RecordReader reader([&](const RecordEntry& entry) { entries += entry.deal == 42 ? 1 : 100; });
    for (std::size_t at = 0; at < text.size(); at += piece) {
      reader.Add(std::string_view(text).substr(at, piece));
    }
    // Until the end is announced, an unended line could still be continued by the next piece, so
    // the skipped count is read only after this call.
    reader.Finish();
    EXPECT_EQ(entries, 3) << "the first, the longest and the last whole line";
    EXPECT_EQ(reader.Skipped(), 3) << "two lines too long and the cut last one";
  }
}

}  // namespace
}  // namespace duo
