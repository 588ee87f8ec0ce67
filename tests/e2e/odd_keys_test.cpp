// Keys the game has no use for, and more keys than a line holds: nothing but the game's own echo
// reaches the screen, and the line the game gets is the one the model gets.
#include <gtest/gtest.h>

#include <string>

#include "game_terminal.h"

namespace duo::e2e {
namespace {

TEST(OddKeys, ALineOf300KeysHolds255AndTheRunGoesOn) {
  GameTerminal terminal;
  Play play(terminal);
  ASSERT_TRUE(play.Shows());
  ASSERT_TRUE(play.Type(std::string(300, 'x')));
  Snapshot full = terminal.Capture();
  EXPECT_EQ(RowText(full.grid, 23).substr(0, 42), std::string(41, 'x') + " ");
  ASSERT_TRUE(play.Type("\r"));  // not a yes: the first game starts
}

// Arrows, function and editing keys, control keys and a non-ASCII character around two digits,
// at the pair question: the claim read is 12, refused as a place the table does not have.
TEST(OddKeys, ABurstOfSpecialKeysTypesNothing) {
  GameTerminal terminal;
  Play play(terminal);
  ASSERT_TRUE(play.Shows());
  ASSERT_TRUE(play.Type("n\r"));
  terminal.tmux().SendKeys({"Up", "Down", "Left", "Right", "Home", "End", "PageUp", "NPage", "IC",
                            "DC", "F1", "F5", "F12", "C-a", "Tab"});
  ASSERT_TRUE(play.Type("1"));
  terminal.tmux().SendText("\u00e9\u20ac");
  terminal.tmux().SendKeys({"F2", "Left", "C-e", "M-x", "Down"});
  ASSERT_TRUE(play.Type("2"));
  play.Send("\r");
  EXPECT_TRUE(terminal.WaitFor(
      [](const Snapshot& s) { return RowText(s.grid, 16).rfind("WE DON'T HAVE A  12 ", 0) == 0; }));
  ASSERT_TRUE(play.Settle());
}

// What a terminal sends on its own (mouse reports in both forms, a colour reply) types nothing,
// so the yes that follows is still a yes.
TEST(OddKeys, AMouseReportBeforeYesStillShowsTheInstructions) {
  GameTerminal terminal;
  Play play(terminal);
  ASSERT_TRUE(play.Shows());
  terminal.tmux().SendText("\x1b[M !!");
  terminal.tmux().SendText("\x1b[<0;12;5M\x1b]11;rgb:0000/0000/0000\x07");
  ASSERT_TRUE(play.Type("y\r"));
}

}  // namespace
}  // namespace duo::e2e
