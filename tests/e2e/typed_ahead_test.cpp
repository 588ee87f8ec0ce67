// Keys typed ahead: ENTERs typed faster than the cards come pass them as they come, but those
// left over when the game ends do not answer "Another game".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_terminal.h"

namespace duo::e2e {
namespace {

// The passes still needed after `keys` until the game asks for another.
int PassesLeft(const std::string& keys) {
  int passes = 0;
  while (!ModelShows(RunModel(keys + std::string(passes, '\r')).screen, 17, 1,
                     "Another game (Y/N) ? ")) {
    ++passes;
  }
  return passes;
}

TEST(TypedAhead, TwelveEntersAtOnceLeaveTheGameAskingForAnother) {
  constexpr int kEnters = 12;
  GameTerminal terminal;
  Play play(terminal);
  ASSERT_TRUE(play.Shows());
  ASSERT_TRUE(play.Type("n\r"));
  while (PassesLeft(play.keys()) >= kEnters) {
    ASSERT_TRUE(play.Type("\r"));
  }
  const std::string passed = play.keys() + std::string(PassesLeft(play.keys()), '\r');
  terminal.tmux().SendKeys(std::vector<std::string>(kEnters, "Enter"));
  EXPECT_TRUE(terminal.WaitForScreen(RunModel(passed)));
  EXPECT_TRUE(terminal.WaitForKeysTaken());
  // Still asking: a yes starts the next game.
  terminal.Type("y\r");
  EXPECT_TRUE(terminal.WaitForScreen(RunModel(passed + "y\r")));
  EXPECT_TRUE(terminal.ReadFile("status").empty());
}

}  // namespace
}  // namespace duo::e2e
