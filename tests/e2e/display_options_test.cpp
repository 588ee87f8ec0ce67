// The screen without colours (--no-color, NO_COLOR) and with ASCII stand-ins for the suit symbols
// and half blocks (--ascii, or a locale that is not UTF-8): everything else as in the plain game.
#include <gtest/gtest.h>

#include <string>

#include "game_terminal.h"

namespace duo::e2e {
namespace {

struct Variant {
  const char* name;
  Launch launch;
};

void PrintTo(const Variant& v, std::ostream* out) {
  *out << v.name;
}

// The title, then the table at the first pair question, where every kind of cell is on show.
testing::AssertionResult ReachTable(Play& play) {
  if (auto title = play.Shows(); !title) {
    return title;
  }
  return play.Type("n\r");
}

class NoColour : public testing::TestWithParam<Variant> {};

TEST_P(NoColour, NoColourCodesAndCardFacesInReverseVideo) {
  GameTerminal terminal(GetParam().launch);
  Play play(terminal, Expectation{.colours = false});
  ASSERT_TRUE(play.Shows());
  EXPECT_FALSE(HasColourCodes(terminal.Capture().raw));
  ASSERT_TRUE(ReachTable(play));
  Snapshot table = terminal.Capture();
  EXPECT_FALSE(HasColourCodes(table.raw)) << table.raw;
}

INSTANTIATE_TEST_SUITE_P(
    Plain, NoColour,
    testing::Values(Variant{"Option", Launch{.arguments = {"--no-color"}}},
                    Variant{"Environment", Launch{.environment = {"NO_COLOR=1"}}}),
    [](const testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

class AsciiOnly : public testing::TestWithParam<Variant> {};

TEST_P(AsciiOnly, StandInsForTheSymbolsAndNothingElseChanged) {
  GameTerminal terminal(GetParam().launch);
  Play play(terminal, Expectation{.asciiStandIns = true});
  ASSERT_TRUE(ReachTable(play));
  Snapshot table = terminal.Capture();
  for (unsigned char byte : table.raw) {
    ASSERT_LT(byte, 0x80) << "non-ASCII on the screen:\n" << DescribeGrid(table.grid);
  }
}

INSTANTIATE_TEST_SUITE_P(Ascii, AsciiOnly,
                         testing::Values(Variant{"Option", Launch{.arguments = {"--ascii"}}},
                                         Variant{"LocaleC", Launch{.lang = "C"}}),
                         [](const testing::TestParamInfo<Variant>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace duo::e2e
