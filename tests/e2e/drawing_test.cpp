// Whole games drawn through the terminal descriptions that take the display's other ways of
// drawing: xterm's erases in the background colour (tmux erases so too), and no colours at all.
// Every step is compared cell for cell with the game on the fakes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_terminal.h"

namespace duo::e2e {
namespace {

// The deal of 12:34:56.50 with every even pair taken: cards come and go in every place, and the
// table is cleared by the fortieth card.
const std::vector<std::string> kWinningClaims = {
    "",  "3", "", "3", "2", "",  "3", "",  "3", "2", "2", "2", "2", "",  "",  "",
    "5", "",  "", "6", "5", "4", "",  "4", "3", "2", "2", "",  "",  "4", "3", "2"};

struct Variant {
  const char* name;
  Launch launch;
  Expectation expectation;
};

void PrintTo(const Variant& v, std::ostream* out) {
  *out << v.name;
}

class Drawing : public testing::TestWithParam<Variant> {};

TEST_P(Drawing, AWonGameThenAnotherStepByStep) {
  GameTerminal terminal(GetParam().launch);
  Play play(terminal, GetParam().expectation);
  ASSERT_TRUE(play.Shows());
  ASSERT_TRUE(play.Type("y\r"));
  ASSERT_TRUE(play.Type("ab\b\by\r"));  // typed, erased and typed again
  for (const std::string& claim : kWinningClaims) {
    ASSERT_TRUE(play.Type(claim + "\r")) << "claim '" << claim << "'";
  }
  ASSERT_TRUE(ModelShows(play.Model().screen, 15, 1, "LAST CARD -- WINNER --"));
  ASSERT_TRUE(play.Type("y\r"));
  ASSERT_TRUE(play.PassUntilGameOver());
  play.Send("n\r");
  EXPECT_EQ(terminal.WaitForStatus(), 0);
  EXPECT_TRUE(terminal.ShellRestored());
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, Drawing,
    testing::Values(Variant{"XtermErasesInTheBackground", Launch{.term = "xterm-256color"}, {}},
                    Variant{"NoColours", Launch{.arguments = {"--no-color"}},
                            Expectation{.colours = false}}),
    [](const testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace duo::e2e
