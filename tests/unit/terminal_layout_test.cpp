/*
 * Checks the arithmetic that fits the 80-column screen into a terminal. UsableSize limits the
 * size, PlaceScreen turns a size into a centred placement, PlaceCursor maps screen positions
 * through that placement, and SizeNotice lays out the message about the size needed. Sizes go in
 * as rows, then columns, though the message names columns first; screen positions count from 1,
 * terminal spots from 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "terminal/layout.h"

namespace duo {
namespace {

TEST(TerminalLayout, ScreenIsCentredAndNeedsEightyByTwentyFour) {
  struct Case {
    int rows;
    int columns;
    Placement placement;
  };
  // Spare space is halved and rounded down: 40 x 100 gives (40 - 25) / 2 = 7 and (100 - 80) / 2 =
  // 10, while 26 x 81 still starts at 0, 0. One row or column too few gives the default Placement.
  const Case cases[] = {
      {24, 80, {true, 0, 0, 24}},
      {25, 80, {true, 0, 0, 25}},
      {26, 81, {true, 0, 0, 25}},
      {40, 100, {true, 7, 10, 25}},
      {27, 83, {true, 1, 1, 25}},
      {23, 80, {}},
      {24, 79, {}},
      {0, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceScreen(c.rows, c.columns), c.placement) << c.columns << " x " << c.rows;
  }
}

// A size beyond what curses can hold (stty rows 32768) or worth its memory is cut, never wrapped.
TEST(TerminalLayout, HugeSizesAreCutToTheLargestUsable) {
  EXPECT_EQ(UsableSize(25, 80), (TerminalSize{25, 80}));
  EXPECT_EQ(UsableSize(1000, 1000), (TerminalSize{1000, 1000}));
  EXPECT_EQ(UsableSize(32768, 80), (TerminalSize{kMostRows, 80}));
  EXPECT_EQ(UsableSize(3000, 10000), (TerminalSize{kMostRows, kMostColumns}));
  EXPECT_EQ(UsableSize(65535, 65535), (TerminalSize{kMostRows, kMostColumns}));
  const TerminalSize most = UsableSize(65535, 65535);
  // A limit of 1000 each way gives (1000 - 25) / 2 = 487 and (1000 - 80) / 2 = 460.
  EXPECT_EQ(PlaceScreen(most.rows, most.columns), (Placement{true, 487, 460, 25}));
}

TEST(TerminalLayout, CursorStaysInsideTheShownScreen) {
  const Placement centred = PlaceScreen(40, 100);
  EXPECT_EQ(PlaceCursor(centred, 1, 1), (TerminalSpot{7, 10}));
  // Row 7 + 13 = 20; column 81 is held at 80, so 10 + 79 = 89.
  EXPECT_EQ(PlaceCursor(centred, 14, 81), (TerminalSpot{20, 89}));  // just past column 80
  const Placement short24 = PlaceScreen(24, 80);
  // Only 24 rows are shown, so row 25 is held on the last one, 23 counted from 0.
  EXPECT_EQ(PlaceCursor(short24, 25, 1), (TerminalSpot{23, 0}));
}

TEST(TerminalLayout, NoticeSaysWhatIsNeededAndWhatThereIs) {
  const std::vector<NoticeLine> notice = SizeNotice(20, 60);
  ASSERT_EQ(notice.size(), 1U);
  EXPECT_EQ(notice[0].text, "DUO-DROP needs a terminal of 80 x 24; this one is 60 x 20.");
  // One line in 20 rows starts at 19 / 2 = 9, and 58 characters in 60 columns start at 1.
  EXPECT_EQ(notice[0].row, 9);
  EXPECT_EQ(notice[0].column, 1);
}

TEST(TerminalLayout, NarrowNoticeWrapsAtBlanksAndStaysCentred) {
  const std::vector<NoticeLine> notice = SizeNotice(10, 20);
  ASSERT_GT(notice.size(), 1U);
  std::string joined;
  // Joining the lines with single blanks must give back the whole sentence, so a wrap may drop
  // only the blank it breaks at.
  for (const NoticeLine& line : notice) {
    EXPECT_LE(line.text.size(), 20U);
    EXPECT_EQ(line.column, (20 - static_cast<int>(line.text.size())) / 2);
    joined += (joined.empty() ? "" : " ") + line.text;
  }
  EXPECT_EQ(joined, "DUO-DROP needs a terminal of 80 x 24; this one is 20 x 10.");
  EXPECT_EQ(notice.front().row, (10 - static_cast<int>(notice.size())) / 2);
  for (std::size_t i = 1; i < notice.size(); ++i) {
    EXPECT_EQ(notice[i].row, notice[i - 1].row + 1);
  }
}

TEST(TerminalLayout, TinyTerminalsGetWhatFitsAndNothingOutside) {
  struct Case {
    int rows;
    int columns;
  };
  // "DUO-DROP" alone is 8 characters, so 5, 3 or 1 columns cannot hold it on one line, yet
  // something must still be shown.
  for (const Case& c : {Case{2, 5}, Case{1, 1}, Case{30, 3}, Case{1, 200}}) {
    SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
    const std::vector<NoticeLine> notice = SizeNotice(c.rows, c.columns);
    EXPECT_FALSE(notice.empty());
    EXPECT_LE(static_cast<int>(notice.size()), c.rows);
    for (const NoticeLine& line : notice) {
      EXPECT_GE(line.row, 0);
      EXPECT_LT(line.row, c.rows);
      EXPECT_GE(line.column, 0);
      EXPECT_LE(line.column + static_cast<int>(line.text.size()), c.columns);
    }
  }
  EXPECT_TRUE(SizeNotice(0, 0).empty());
}

}  // namespace
}  // namespace duo
