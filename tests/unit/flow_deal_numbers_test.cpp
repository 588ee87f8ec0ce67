#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flow/program.h"
#include "support/fakes.h"

namespace duo {
namespace {

// No instructions, a game passed through to the ninth card (over the edge), another game
// likewise, then no more.
std::string TwoPassedGames() {
  std::string keys = "n\r";
  for (int game = 0; game < 2; ++game) {
    keys += std::string(7, '\r') + (game == 0 ? "y\r" : "n\r");
  }
  return keys;
}

struct DealRun {
  DealRun(TimeOfDay time, std::optional<std::uint32_t> firstDeal, const std::string& keys) {
    rig.clock.timeOfDay = time;
    rig.keyboard.Type(keys);
    rig.keyboard.beforeKey = [this] { atKey.push_back(rig.console.View()); };
    try {
      status = RunProgram(rig.console, rig.clock, firstDeal, log);
    } catch (const SessionEnd& end) {
      status = end.status;
    }
  }
  test::Rig rig;
  DealLog log;
  std::vector<Screen> atKey;
  int status = -1;
};

// 07:05:03.09 gives deal 10951936; asked for at another time of day, that deal plays the same
// first game, key for key, and the next game is seeded from the clock with the low byte carried.
TEST(DealNumbers, ADealAskedForPlaysAsItsTimeOfDayDoes) {
  const DealRun byTime({7, 5, 3, 9}, std::nullopt, TwoPassedGames());
  const DealRun byNumber({12, 34, 56, 50}, 10951936, TwoPassedGames());
  ASSERT_EQ(byTime.status, 0);
  ASSERT_EQ(byNumber.status, 0);

  const std::size_t firstGameKeys = 2 + 7 + 2;  // up to the another-game question's "y"
  ASSERT_GT(byNumber.atKey.size(), firstGameKeys);
  for (std::size_t key = 0; key < firstGameKeys; ++key) {
    ASSERT_EQ(byNumber.atKey[key], byTime.atKey[key]) << "at key " << key;
  }
  EXPECT_NE(byNumber.atKey[firstGameKeys + 1], byTime.atKey[firstGameKeys + 1]);

  EXPECT_EQ(byTime.rig.display.dealNumbers, (std::vector<std::uint32_t>{10951936, 0xA71D74}));
  EXPECT_EQ(byNumber.rig.display.dealNumbers, (std::vector<std::uint32_t>{10951936, 0x5EF674}));
  ASSERT_EQ(byNumber.log.size(), 2u);
  EXPECT_EQ(DealLine(byNumber.log[0]),
            "deal 10951936: lost over the edge (it could have been won: the pair at card 7 was "
            "passed)");
  EXPECT_EQ(DealLine(byNumber.log[1]), "deal 6223476: lost over the edge");
}

TEST(DealNumbers, TheLogStandsAsFarAsARunGot) {
  const DealRun noGame({12, 34, 56, 50}, 42, "n\r");  // input ends at the first card's question
  EXPECT_EQ(noGame.status, 1);
  ASSERT_EQ(noGame.log.size(), 1u);
  EXPECT_EQ(DealLine(noGame.log[0]), "deal 42: not finished");

  const DealRun declined({12, 34, 56, 50}, 42, "y\rn\r");  // no at the ready question
  EXPECT_EQ(declined.status, 0);
  EXPECT_TRUE(declined.log.empty());
  EXPECT_TRUE(declined.rig.display.dealNumbers.empty());
}

}  // namespace
}  // namespace duo
