#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "flow/program.h"
#include "raster/raster.h"
#include "support/fakes.h"

namespace duo {
namespace {

// FNV-1a over the RGBA bytes.
std::uint64_t Checksum(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (std::uint8_t byte : bytes) {
    hash = (hash ^ byte) * 0x100000001b3ULL;
  }
  return hash;
}

// The picture of the table screen of the deal at 12:34:56.50, four cards in, at the pair prompt
// with the cursor lit. When a change to the font, the palette or the cell drawing is meant to
// change this picture, check the new one by eye (the test writes it as a PPM file when
// DUO_DROP_RASTER_PPM names one) and put the checksum the failure prints in kTableChecksum.
constexpr std::uint64_t kTableChecksum = 0x633cd46e8d5d98f6;

TEST(RasterScreen, TableScreenOfAKnownDealMatchesItsStoredChecksum) {
  test::Rig rig;
  rig.clock.timeOfDay = {12, 34, 56, 50};
  rig.keyboard.Type("n\r\r\r");
  Screen screen;
  rig.keyboard.beforeKey = [&] { screen = rig.console.View(); };
  EXPECT_THROW(RunProgram(rig.console, rig.clock), SessionEnd);
  ASSERT_TRUE(screen.cursorVisible);

  std::vector<std::uint8_t> rgba(raster::kImageBytes);
  raster::RenderScreen(screen, true, rgba);
  if (const char* path = std::getenv("DUO_DROP_RASTER_PPM")) {
    if (std::FILE* out = std::fopen(path, "wb")) {
      std::fprintf(out, "P6\n%d %d\n255\n", raster::kImageWidth, raster::kImageHeight);
      for (std::size_t i = 0; i < rgba.size(); i += 4) {
        std::fwrite(&rgba[i], 1, 3, out);
      }
      std::fclose(out);
    }
  }
  EXPECT_EQ(Checksum(rgba), kTableChecksum) << "got 0x" << std::hex << Checksum(rgba);
}

}  // namespace
}  // namespace duo
