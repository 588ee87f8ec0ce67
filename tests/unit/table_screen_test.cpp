/*
 * Checks what the table drawing code leaves on a test console. Each test draws through
 * rig.console, then reads the resulting Screen back as single cells or stretches of text, so that
 * both characters and colours are compared. Screen rows and columns count from 1, while offsets
 * into the strings read back count from 0, so the two differ by one.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/fakes.h"
#include "table/table_screen.h"

namespace duo {
namespace {

using test::RowText;
using test::TextAt;

std::string Blanks(int n) {
  return std::string(n, ' ');
}

// SetUp clears the screen before each test, so cells that nothing has drawn read as blanks, which
// the whole-row comparisons rely on.
class TableScreen : public ::testing::Test {
 protected:
  void SetUp() override { rig.console.ClearScreen(); }
  const Screen& View() { return rig.console.View(); }
  test::Rig rig;
};

TEST_F(TableScreen, PlaceNumbersStandUnderTheCardPlacesInYellow) {
  DrawTableScreen(rig.console);
  std::string expected = Blanks(80);
  const int digits[] = {3, 13, 23, 33, 43, 53, 63, 73};
  for (int k = 0; k < 8; ++k) {
    // Column 3 is string offset 2, so '1' lands at expected[2] and '8', for column 73, at
    // expected[72].
    expected[digits[k] - 1] = static_cast<char>('1' + k);
    EXPECT_EQ(View().At(11, digits[k]), (Cell{static_cast<std::uint8_t>('1' + k), 14, 0}));
  }
  EXPECT_EQ(RowText(View(), 11), expected);
  // Drawing the table leaves the card count's row empty; ShowRemainingCards fills it separately.
  EXPECT_EQ(RowText(View(), 3), Blanks(80));
}

TEST_F(TableScreen, BannerSpellsDuoDropOverColumnsFifteenToSixtySix) {
  DrawTableScreen(rig.console);
  const char* banner[] = {
      // D      U      O             D      R      O      P
      "IIII   I   I  IIIII       IIII   IIII   IIIII  IIII ",
      "I   I  I   I  I   I       I   I  I   I  I   I  I   I",
      "I   I  I   I  I   I  III  I   I  IIII   I   I  IIII ",
      "I   I  I   I  I   I       I   I  I  I   I   I  I    ",
      "IIII   IIIII  IIIII       IIII   I   I  IIIII  I    ",
  };
  for (int i = 0; i < 5; ++i) {
    const int row = 19 + i;
    EXPECT_EQ(TextAt(View(), row, 15, 52), banner[i]) << row;
    EXPECT_EQ(TextAt(View(), row, 1, 14), Blanks(14)) << row;
    // 14 blanks, 52 banner columns and 14 blanks make up the 80, so a stray character anywhere in
    // the row fails.
    EXPECT_EQ(TextAt(View(), row, 67, 14), Blanks(14)) << row;
    EXPECT_EQ(View().At(row, 15).foreground, 2);
  }
  // The last P's top stroke stops at column 65, so the banner's right edge is checked one row
  // lower.
  EXPECT_EQ(View().At(20, 66), (Cell{'I', 2, 0}));
}

TEST_F(TableScreen, CreditWordsAreCentredOverTheBanner) {
  DrawTableScreen(rig.console);
  const std::string row = RowText(View(), 18);
  const auto first = row.find_first_not_of(' ');
  const auto last = row.find_last_not_of(' ');
  ASSERT_NE(first, std::string::npos);
  // Columns counted from 1: the middle of the banner lies between 40 and 41.
  EXPECT_EQ((first + 1) + (last + 1), 81u);
  // With the sum fixed at 81, starting at column 15 or later also means ending at column 66 or
  // earlier.
  EXPECT_GE(first + 1, 15u);
  EXPECT_EQ(View().At(18, static_cast<int>(first) + 1).foreground, 2);
}

TEST_F(TableScreen, NothingScrolls) {
  // Marks on the first and last rows of the text area move if anything scrolls.
  rig.console.MoveCursor(1, 1);
  rig.console.PrintText("top", EndLine::No);
  rig.console.MoveCursor(24, 1);
  rig.console.PrintText("bottom", EndLine::No);
  DrawTableScreen(rig.console);
  ShowRemainingCards(rig.console, 39);
  ShowRemainingCards(rig.console, 9);
  EXPECT_EQ(RowText(View(), 1), "top" + Blanks(77));
  EXPECT_EQ(RowText(View(), 24), "bottom" + Blanks(74));
}

TEST_F(TableScreen, RemainingCardsLineShowsExactlyTheCurrentCount) {
  ShowRemainingCards(rig.console, 39);
  EXPECT_EQ(RowText(View(), 3), "There are 39 cards remaining in the deck." + Blanks(39));
  EXPECT_EQ(View().At(3, 1), (Cell{'T', 5, 0}));
  EXPECT_EQ(View().At(3, 41), (Cell{'.', 5, 0}));

  ShowRemainingCards(rig.console, 10);
  // Going from 10 to 9 shortens the sentence from 41 to 40 characters, so column 41 has to be
  // cleared or a second full stop would remain.
  ShowRemainingCards(rig.console, 9);
  EXPECT_EQ(RowText(View(), 3), "There are 9 cards remaining in the deck." + Blanks(40));
  EXPECT_EQ(View().At(3, 40), (Cell{'.', 5, 0}));
  EXPECT_EQ(View().At(3, 41), (Cell{' ', 0, 0}));

  ShowRemainingCards(rig.console, 0);
  EXPECT_EQ(View().At(3, 11).code, '0');
  EXPECT_EQ(TextAt(View(), 3, 1, 41), "There are 0 cards remaining in the deck. ");
}

}  // namespace
}  // namespace duo
