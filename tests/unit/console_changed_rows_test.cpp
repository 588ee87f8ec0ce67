#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "flow/program.h"
#include "support/fakes.h"

namespace duo {
namespace {

constexpr std::uint32_t Row(int row) {
  return 1u << (row - 1);
}

TEST(ChangedRows, TheDisplayIsToldTheRowsWrittenSinceItLastShowedThem) {
  test::Rig rig;
  rig.console.Flush();
  EXPECT_EQ(rig.display.lastChangedRows, (1u << 25) - 1);  // the first show: every row

  rig.console.MoveCursor(5, 3);
  rig.console.PrintText("ab", EndLine::No);
  rig.console.MoveCursor(9, 80);
  rig.console.PrintText("c", EndLine::No);
  rig.console.PrintText("d", EndLine::No);  // past column 80: onto row 10
  rig.console.Flush();
  EXPECT_EQ(rig.display.lastChangedRows, Row(5) | Row(9) | Row(10));

  const int shows = rig.display.shows;
  rig.console.MoveCursor(20, 1);  // the cursor alone: shown, no row named
  rig.console.Flush();
  EXPECT_EQ(rig.display.shows, shows + 1);
  EXPECT_EQ(rig.display.lastChangedRows, 0u);

  rig.console.MoveCursor(24, 1);
  rig.console.PrintText("", EndLine::Yes);  // a line end on row 24 scrolls rows 1-24
  rig.console.Flush();
  EXPECT_EQ(rig.display.lastChangedRows, (1u << 24) - 1);
  EXPECT_EQ(rig.display.unnamedRowChanges, 0);
}

// Every screen of whole runs (instructions, refused replies, typing and erasing, two games):
// no row changes without being named.
TEST(ChangedRows, NoChangeGoesUnnamedThroughWholeRuns) {
  for (const char* keys : {"y\rY\r"
                           "9\r"
                           "ab\b\b\r"
                           "\r\r\r\r\r\r\ry\r"
                           "\r\r\r\r\r\r\rn\r",
                           "n\r"
                           "2,\r"
                           "\r"
                           "3\r"
                           "2\r"}) {
    test::Rig rig;
    rig.keyboard.Type(keys);
    try {
      RunProgram(rig.console, rig.clock);
    } catch (const SessionEnd&) {
    }
    EXPECT_GT(rig.display.shows, 10) << keys;
    EXPECT_EQ(rig.display.unnamedRowChanges, 0) << keys;
  }
}

}  // namespace
}  // namespace duo
