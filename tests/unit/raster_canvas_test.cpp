/*
 * Checks how the picture is placed in an area and that a canvas redrawn in part ends up the same
 * as one drawn whole. Each canvas check compares its pixels with a fresh rendering of the same
 * screen and cursor phase, so a cell the partial redraw missed shows up as a difference. The
 * redraw test keeps one canvas and one screen throughout, because a draw is measured against the
 * one before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "raster/canvas.h"
#include "raster/placement.h"

namespace duo {
namespace {

using raster::Canvas;
using raster::PictureRect;

TEST(RasterPlacement, FourByThreeAsLargeAsFitsAndCentred) {
  struct Case {
    int width, height;
    PictureRect want;
  };
  // For 721 x 541 the width decides: 721 * 3 / 4 is 540.75, cut to 540, and the one spare row
  // halves to a top of 0.
  const Case cases[] = {
      {1024, 768, {0, 0, 1024, 768}},      // exactly 4:3
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: black left and right
      {800, 800, {0, 100, 800, 600}},      // tall: black above and below
      {721, 541, {0, 0, 721, 540}},        // rounded down, never past the area
      {0, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(raster::FitPicture(c.width, c.height), c.want) << c.width << " x " << c.height;
  }
}

std::vector<std::uint8_t> Fresh(const Screen& screen, bool lit) {
  std::vector<std::uint8_t> rgba(raster::kImageBytes);
  raster::RenderScreen(screen, lit, rgba);
  return rgba;
}

bool SameAsFresh(const Canvas& canvas, const Screen& screen, bool lit) {
  // The four-iterator form of equal also fails when the lengths differ.
  const auto want = Fresh(screen, lit);
  return std::equal(want.begin(), want.end(), canvas.Pixels().begin(), canvas.Pixels().end());
}

TEST(RasterCanvas, StartsAsTheBlankScreensPicture) {
  EXPECT_TRUE(SameAsFresh(Canvas{}, Screen{}, false));
}

// What changed between two draws is exactly the band of the cells whose look changed, and the
// picture is then the one a full drawing of the new screen gives.
TEST(RasterCanvas, RedrawsOnlyTheRowsOfCellsWhoseLookChanged) {
  Canvas canvas;
  Screen screen;
  screen.At(3, 1) = Cell{'T', 5, 0};
  screen.cursorRow = 14;
  screen.cursorColumn = 27;
  screen.cursorVisible = true;
  screen.cursorForeground = 2;
  // One rectangle spans both changes, the letter at row 3, column 1 and the cursor at row 14,
  // column 27. Its end and right are exclusive, in pixels of cells 16 high and 9 wide.
  Canvas::Rows rows = canvas.Draw(screen, true);
  EXPECT_EQ(rows.first, 2 * 16);
  EXPECT_EQ(rows.end, 14 * 16);
  EXPECT_EQ(rows.left, 0);
  EXPECT_EQ(rows.right, 27 * 9);
  EXPECT_TRUE(SameAsFresh(canvas, screen, true));

  EXPECT_TRUE(canvas.Draw(screen, true).Empty());

  struct Step {
    const char* what;
    void (*change)(Screen&);
    bool lit;
    int firstRow, lastRow;  // the cell rows redrawn; 0 for none
    int firstColumn = 27, lastColumn = 27;
  };
  // The steps build on each other, so their order matters: the cursor hides at column 28 because
  // the step before moved it there, and that move redraws both the cell left and the cell entered.
  const Step steps[] = {
      {"the cursor goes dark", [](Screen&) {}, false, 14, 14},
      {"a colour changes", [](Screen& s) { s.At(9, 80).background = 7; }, false, 9, 9, 80, 80},
      {"a colour of the dark cursor", [](Screen& s) { s.cursorForeground = 14; }, false, 0, 0},
      {"the cursor lights", [](Screen&) {}, true, 14, 14},
      {"two rows apart",
       [](Screen& s) {
         s.At(5, 1).code = 221;
         s.At(20, 2).code = 'X';
       },
       true, 5, 20, 1, 2},
      {"the cursor moves", [](Screen& s) { s.cursorColumn = 28; }, true, 14, 14, 27, 28},
      {"the cursor hides", [](Screen& s) { s.cursorVisible = false; }, true, 14, 14, 28, 28},
  };
  for (const Step& step : steps) {
    step.change(screen);
    rows = canvas.Draw(screen, step.lit);
    if (step.firstRow == 0) {
      EXPECT_TRUE(rows.Empty()) << step.what;
    } else {
      EXPECT_EQ(rows.first, (step.firstRow - 1) * 16) << step.what;
      EXPECT_EQ(rows.end, step.lastRow * 16) << step.what;
      EXPECT_EQ(rows.left, (step.firstColumn - 1) * 9) << step.what;
      EXPECT_EQ(rows.right, step.lastColumn * 9) << step.what;
    }
    EXPECT_TRUE(SameAsFresh(canvas, screen, step.lit)) << step.what;
  }
}

}  // namespace
}  // namespace duo
