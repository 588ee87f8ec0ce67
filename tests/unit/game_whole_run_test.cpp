#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/program.h"
#include "support/game_rig.h"

namespace duo {
namespace {

using test::AreaIs;
using test::TextAt;

// A player who claims every even pair at once. At 12:34:56.50 the first game's deal (starting
// KS, 2C, 3D, AD, 5S, 3H, ...) is cleared by the fortieth card; the second, shuffled from the
// random state the first left behind, starts 8S, 5C and goes over the edge.
const std::vector<std::string> kFirstGame = {"",  "3", "",  "3", "2", "",  "3", "",  "3", "2", "2",
                                             "2", "2", "",  "",  "",  "5", "",  "",  "6", "5", "4",
                                             "",  "4", "3", "2", "2", "",  "",  "4", "3", "2"};
const std::vector<std::string> kSecondGame = {"", "3", "2", "",  "3", "2", "2", "",
                                              "", "4", "3", "2", "",  "",  "",  "",
                                              "", "7", "6", "",  "",  "",  ""};

class WholeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.clock.timeOfDay = {12, 34, 56, 50};
    script.push_back("n");  // no instructions: straight into the first game
    script.insert(script.end(), kFirstGame.begin(), kFirstGame.end());
    script.push_back("y");
    script.insert(script.end(), kSecondGame.begin(), kSecondGame.end());
    script.push_back("N");
    int keys = 0;
    for (const std::string& line : script) {
      lineStarts.push_back(keys);
      keys += static_cast<int>(line.size()) + 1;
      rig.keyboard.TypeLine(line);
    }
    rig.keyboard.beforeKey = [this] { atKey.push_back(rig.console.View()); };
    status = RunProgram(rig.console, rig.clock, std::nullopt, log);
  }
  const Screen& AtLine(std::size_t line) { return atKey.at(lineStarts.at(line)); }

  test::GameRig rig;
  DealLog log;
  std::vector<std::string> script;
  std::vector<int> lineStarts;
  std::vector<Screen> atKey;
  int status = -1;
};

TEST_F(WholeRun, FirstGameFromTheFixedTimeIsWonAndTheSecondGoesOverTheEdge) {
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(rig.keyboard.Exhausted());

  // First prompt: the king of spades was passed over; 2C in Slot 1, 3D in Slot 2.
  const Screen& first = AtLine(1);
  EXPECT_EQ(TextAt(first, 3, 1, 41), "There are 38 cards remaining in the deck.");
  EXPECT_EQ(first.At(5, 2), (Cell{'2', 0, 7}));
  EXPECT_EQ(first.At(7, 4), (Cell{5, 0, 7}));
  EXPECT_EQ(first.At(5, 11), (Cell{'3', 4, 7}));
  EXPECT_EQ(first.At(7, 13), (Cell{4, 4, 7}));
  EXPECT_EQ(TextAt(first, 14, 1, 26), "EVEN PAIR (Last number) ? ");
  EXPECT_EQ(first.cursorColumn, 27);

  // Claim 3 took 3D and AD away; 5S came into Slot 2, then 3H into Slot 3.
  const Screen& third = AtLine(3);
  EXPECT_EQ(TextAt(third, 3, 1, 12), "There are 36");
  EXPECT_EQ(third.At(5, 11), (Cell{'5', 0, 7}));
  EXPECT_TRUE(AreaIs(third, 5, 17, 9, 27, Cell{' ', 0, 0}));
  const Screen& fourth = AtLine(4);
  EXPECT_EQ(TextAt(fourth, 3, 1, 12), "There are 35");
  EXPECT_EQ(fourth.At(5, 21), (Cell{'3', 4, 7}));

  // End of the first game.
  const Screen& won = AtLine(kFirstGame.size() + 1);
  EXPECT_EQ(TextAt(won, 15, 1, 22), "LAST CARD -- WINNER --");
  EXPECT_EQ(TextAt(won, 3, 1, 12), "There are 0 ");
  EXPECT_TRUE(AreaIs(won, 5, 1, 9, 18, Cell{' ', 0, 0}));  // the last pair went from Slots 1-2
  EXPECT_EQ(TextAt(won, 17, 1, 21), "Another game (Y/N) ? ");

  // The second game's first prompt: a different deal, from the carried random state.
  const Screen& second = AtLine(kFirstGame.size() + 2);
  EXPECT_EQ(TextAt(second, 15, 1, 22), std::string(22, ' '));
  EXPECT_EQ(TextAt(second, 3, 1, 12), "There are 38");
  EXPECT_EQ(second.At(5, 2), (Cell{'8', 0, 7}));
  EXPECT_EQ(second.At(7, 4), (Cell{6, 0, 7}));
  EXPECT_EQ(second.At(5, 11), (Cell{'5', 0, 7}));
  EXPECT_EQ(second.At(7, 13), (Cell{5, 0, 7}));

  const Screen& lost = AtLine(script.size() - 1);
  EXPECT_EQ(TextAt(lost, 15, 1, 25), "OVER THE EDGE -- LOSER --");
  for (int column : {1, 10, 20, 30, 40, 50, 60, 70}) {
    EXPECT_EQ(lost.At(5, column).code, 221) << column;
  }

  EXPECT_TRUE(AreaIs(rig.console.View(), 1, 1, 25, 80, Cell{' ', 14, 0}));
  // Each reset stopped the tones: the first game's, and the second's cutting off the sweep.
  EXPECT_EQ(rig.speaker.stops.size(), 2u);

  // The second deal is seeded from the same time with the low byte 74 the first one left.
  EXPECT_EQ(rig.display.dealNumbers, (std::vector<std::uint32_t>{0x5EF600, 0x5EF674}));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(DealLine(log[0]), "deal 6223360: won");
  EXPECT_EQ(DealLine(log[1]), "deal 6223476: lost over the edge");
}

}  // namespace
}  // namespace duo
