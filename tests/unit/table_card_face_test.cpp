/*
 * Draws cards on the test rig's screen and checks them cell by cell. A face takes five rows and
 * seven columns, with the rank at top left and bottom right and the suit in the middle. A cell is
 * a character with its foreground and background colours, and cleared and erased areas differ in
 * the foreground, so a check can tell untouched screen from an erased pair.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/game_rig.h"
#include "table/card_face.h"

namespace duo {
namespace {

using test::AreaIs;

constexpr std::uint8_t kLeftHalf = 221;
constexpr std::uint8_t kRightHalf = 222;
constexpr std::uint8_t kSpade = 6;
constexpr std::uint8_t kHeart = 3;

class CardFace : public ::testing::Test {
 protected:
  void SetUp() override { rig.console.ClearScreen(); }
  const Screen& View() { return rig.console.View(); }
  test::GameRig rig;
};

TEST_F(CardFace, AceOfSpadesInTheFirstPlace) {
  DrawCard(rig.console, 5, 1, "A", 6, 0);
  for (int row = 5; row <= 9; ++row) {
    EXPECT_EQ(View().At(row, 1), (Cell{kLeftHalf, 1, 7})) << row;
    EXPECT_EQ(View().At(row, 7), (Cell{kRightHalf, 1, 7})) << row;
    EXPECT_EQ(View().At(row, 8), (Cell{' ', 7, 0})) << "outside the face, row " << row;
  }
  EXPECT_EQ(View().At(5, 2), (Cell{'A', 0, 7}));
  EXPECT_EQ(View().At(9, 6), (Cell{'A', 0, 7}));
  EXPECT_EQ(View().At(7, 4), (Cell{kSpade, 0, 7}));
  EXPECT_TRUE(AreaIs(View(), 6, 2, 6, 6, Cell{' ', 1, 7}));
  EXPECT_TRUE(AreaIs(View(), 8, 2, 8, 6, Cell{' ', 1, 7}));
  EXPECT_TRUE(AreaIs(View(), 4, 1, 4, 80, Cell{' ', 7, 0}));
  EXPECT_TRUE(AreaIs(View(), 10, 1, 10, 80, Cell{' ', 7, 0}));
}

TEST_F(CardFace, TenOfHeartsInTheLastPlaceShowsARedT) {
  // From column 70 the seven columns end at 76, so the last place leaves 77 to 80 free.
  DrawCard(rig.console, 5, 70, "T", 3, 4);
  EXPECT_EQ(View().At(5, 71), (Cell{'T', 4, 7}));
  EXPECT_EQ(View().At(9, 75), (Cell{'T', 4, 7}));
  EXPECT_EQ(View().At(7, 73), (Cell{kHeart, 4, 7}));
  EXPECT_EQ(View().At(5, 76), (Cell{kRightHalf, 1, 7}));
  EXPECT_TRUE(AreaIs(View(), 5, 77, 9, 80, Cell{' ', 7, 0}));
}

TEST_F(CardFace, EachCardClicksOnceAfterItsFaceIsComplete) {
  DrawCard(rig.console, 5, 10, "7", 5, 0);
  ASSERT_EQ(rig.speaker.tones.size(), 1u);
  EXPECT_EQ(rig.speaker.tones[0].frequency, 12500);
  // Erasing must add no click of its own, so the count stays at the one from the card.
  ErasePair(rig.console, 1);
  EXPECT_EQ(rig.speaker.tones.size(), 1u);
}

TEST_F(CardFace, ErasingAPairBlanksAnEighteenColumnBand) {
  struct Case {
    int left;
    int previous;   // the card to the left, which must stay whole (0: none)
    int neighbour;  // the card to the right, which must stay whole (0: none)
  };
  // Places 1 and 10 are nine columns apart, the others ten. The 18 columns from 10 end at 27, past
  // the second card's last column 26 and short of the next card at 30.
  for (Case c : {Case{1, 0, 20}, Case{10, 1, 30}, Case{50, 40, 70}, Case{60, 50, 0}}) {
    SCOPED_TRACE(c.left);
    rig.console.ClearScreen();
    // All eight places are filled anew each time, so an erase too wide on either side hits a
    // neighbour.
    for (int column : {1, 10, 20, 30, 40, 50, 60, 70}) {
      DrawCard(rig.console, 5, column, "5", 4, 4);
    }
    ErasePair(rig.console, c.left);
    EXPECT_TRUE(AreaIs(View(), 5, c.left, 9, c.left + 17, Cell{' ', 0, 0}));
    if (c.previous != 0) {
      EXPECT_EQ(View().At(9, c.previous + 6), (Cell{kRightHalf, 1, 7}));
    }
    if (c.neighbour != 0) {
      EXPECT_EQ(View().At(5, c.neighbour), (Cell{kLeftHalf, 1, 7}));
      EXPECT_EQ(View().At(5, c.neighbour + 1), (Cell{'5', 4, 7}));
    }
  }
}

}  // namespace
}  // namespace duo
