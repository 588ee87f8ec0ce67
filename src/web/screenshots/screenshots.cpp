// Renders the page's app screenshots at build time from the game itself: a game of a fixed deal
// played by a scripted keyboard on a steady clock that never waits, its screen drawn by the
// rasterizer's Canvas and scaled by its ScaledPicture, as the page shows it, onto a black frame
// of the screenshot's size. Run by node at build time (the files are the host's).
//
//   node screenshots.js OUT WIDTH HEIGHT [OUT WIDTH HEIGHT]...
//
// writes each OUT as WIDTH x HEIGHT raw RGBA bytes, the picture as large as fits at the top.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/ports.h"
#include "flow/program.h"
#include "play/deal_log.h"
#include "raster/canvas.h"
#include "raster/raster.h"
#include "raster/scaling.h"
#include "sound/silent_speaker.h"

namespace {

// A deal and the keys that bring it to the middle of a game: the instructions read, a pair
// refused and one taken, cards passed.
constexpr std::uint32_t kDeal = 7;
constexpr std::string_view kKeys = "y\ry\r2\r2\r\r\r\r\r6\r";

struct Shown {};  // thrown once the keys are typed: the screen shown then is the one wanted

class LastScreen : public duo::Display {
 public:
  void Show(const duo::Screen& screen) override { screen_ = screen; }
  void Bell() override {}
  const duo::Screen& Screen() const { return screen_; }

 private:
  duo::Screen screen_;
};

class ScriptedKeys : public duo::Keyboard {
 public:
  duo::Key NextKey() override {
    if (next_ == kKeys.size()) {
      throw Shown{};
    }
    const char c = kKeys[next_++];
    if (c == '\r') {
      return duo::Key{duo::Key::Kind::Enter};
    }
    return duo::Key{duo::Key::Kind::Character, c};
  }

 private:
  std::size_t next_ = 0;
};

class SteadyClock : public duo::Clock {
 public:
  double Now() override { return now_; }
  void WaitUntil(double t) override { now_ = std::max(now_, t); }
  duo::TimeOfDay TimeOfDayNow() override { return {}; }

 private:
  double now_ = 0;
};

bool Write(const char* name, int width, int height, const std::vector<std::uint8_t>& picture) {
  const int scaledWidth = std::min(width, height * 4 / 3);
  const int scaledHeight = scaledWidth * 3 / 4;
  duo::raster::ScaledPicture scaled(scaledWidth, scaledHeight, duo::raster::PixelOrder::kRgbaBytes);
  scaled.Update(picture, {0, 0, duo::raster::kImageWidth, duo::raster::kImageHeight});
  // Opaque black (R, G and B 0, alpha 255 in memory order), as the page's canvas is where
  // nothing has been put.
  constexpr std::uint32_t kBlack = 0xFF000000U;
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(width) * height, kBlack);
  const int left = (width - scaledWidth) / 2;
  const int top = (height - scaledHeight) / 2 > scaledHeight / 4 ? scaledHeight / 4
                                                                 : (height - scaledHeight) / 2;
  for (int y = 0; y < scaledHeight; ++y) {
    const auto row = scaled.Pixels().subspan(static_cast<std::size_t>(y) * scaledWidth,
                                             static_cast<std::size_t>(scaledWidth));
    std::copy(row.begin(), row.end(),
              frame.begin() + static_cast<std::ptrdiff_t>(top + y) * width + left);
  }
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr) {
    return false;
  }
  const bool written =
      std::fwrite(frame.data(), sizeof frame[0], frame.size(), file) == frame.size();
  return std::fclose(file) == 0 && written;
}

// The screenshots of the game's table, scaled to each size asked for.
int WriteScreenshots(int argc, char** argv) {
  if (argc < 4 || (argc - 1) % 3 != 0) {
    std::fprintf(stderr, "usage: screenshots OUT WIDTH HEIGHT [OUT WIDTH HEIGHT]...\n");
    return 2;
  }
  LastScreen display;
  ScriptedKeys keys;
  SteadyClock clock;
  duo::SilentSpeaker speaker(clock, nullptr);
  duo::Console console(display, keys, speaker);
  duo::DealLog log;
  try {
    duo::RunProgram(console, clock, kDeal, log);
  } catch (const Shown&) {
    // the screen wanted
  }
  duo::raster::Canvas canvas;
  canvas.Draw(display.Screen(), false);
  const std::vector<std::uint8_t> picture(canvas.Pixels().begin(), canvas.Pixels().end());
  for (int i = 1; i + 2 < argc; i += 3) {
    if (!Write(argv[i], std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), picture)) {
      std::fprintf(stderr, "screenshots: cannot write %s\n", argv[i]);
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return WriteScreenshots(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "screenshots: %s\n", error.what());
    return 1;
  }
}
