// The real program in a window of its own on an X server of the test's own: keys typed with
// xdotool, every screen read back from a screenshot's pixels (glyph, foreground and background of
// each cell) and compared with what the game shows on fakes after the same keys.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game_terminal.h"
#include "window_game.h"
#include "xvfb_server.h"

namespace duo::e2e {
namespace {

// Wider than 4:3, so that the picture stands centred between black bands.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 768;

class WindowFront : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(server.display().empty()) << "Xvfb did not start"; }
  XvfbServer server{kScreenWidth, kScreenHeight};
};

// Started with no terminal and no option, the game opens its window, at the largest 4:3 size the
// screen holds.
TEST_F(WindowFront, AGameWithoutATerminalIsPlayedInTheWindowAndClosingItEndsWithZero) {
  WindowGame game({.arguments = {}, .display = server.display()});
  ASSERT_TRUE(game.FindWindow()) << game.Errors();
  const std::optional<Picture> first = game.Screenshot();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width, 1024);
  EXPECT_EQ(first->height, 768);

  WindowPlay play(game);
  ASSERT_TRUE(play.Shows());
  EXPECT_EQ(game.Title(), "DUO-DROP");
  ASSERT_TRUE(play.Type("y\r"));
  ASSERT_TRUE(play.Type("y\n"));  // the keypad's Enter
  const std::uint32_t deal = play.Model().log.at(0).deal;
  EXPECT_EQ(game.Title(), DealTitle(deal));
  // Keys that type nothing, a character outside ASCII among them, then an edited answer.
  game.Press({"Left", "F5", "Escape", "Tab", "ctrl+c"});
  game.Type("\xc3\xa9");  // é
  ASSERT_TRUE(play.Type("25\b\b3"));
  ASSERT_TRUE(play.Type("\r"));  // 3 + 2 is odd: refused, and asked again
  ASSERT_TRUE(play.Type("\b\r"));
  ASSERT_TRUE(play.Type("\r"));
  ASSERT_TRUE(play.Type("3\r"));  // 3 + 1: the pair in places 2 and 3 goes

  game.Close();
  EXPECT_EQ(game.WaitForStatus(), 0) << game.Errors();
  EXPECT_EQ(game.Output(), "deal " + std::to_string(deal) + ": not finished\n");
}

// Asked for, the window opens whatever the terminal: TERM=dumb would have the plain front.
TEST_F(WindowFront, AChosenDealToTheLastQuestionAndNoEndsWithZero) {
  WindowGame game({.arguments = {"--window", "--deal", "42"},
                   .display = server.display(),
                   .environment = {"TERM=dumb"}});
  ASSERT_TRUE(game.FindWindow()) << game.Errors();
  WindowPlay play(game, 42);
  ASSERT_TRUE(play.Type("n\r"));
  EXPECT_EQ(game.Title(), "DUO-DROP - deal 42");
  while (!ModelShows(RunModel(play.keys()).screen, 17, 1, "Another game")) {
    ASSERT_TRUE(play.Type("\r"));
  }
  game.Type("n\r");
  EXPECT_EQ(game.WaitForStatus(), 0) << game.Errors();
  EXPECT_EQ(game.Output(), DealLine(play.Model().log.at(0)) + "\n");
  EXPECT_EQ(game.Errors(), "");
}

TEST_F(WindowFront, EndingSignalsEndWith128PlusTheSignal) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    WindowGame game({.arguments = {"--window"}, .display = server.display()});
    ASSERT_TRUE(game.FindWindow()) << game.Errors();
    WindowPlay play(game);
    ASSERT_TRUE(play.Shows());
    game.Signal(signal);
    EXPECT_EQ(game.WaitForStatus(), 128 + signal);
  }
}

// Waits for the window to take the size.
bool Becomes(WindowGame& game, int width, int height) {
  for (int tries = 0; tries < 100; ++tries) {
    const std::optional<Picture> shot = game.Screenshot();
    if (shot && shot->width == width && shot->height == height) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// With no window manager to ask, the window covers the screen itself, and toggles typed in a
// burst neither hold up the keys typed after them nor the close.
TEST_F(WindowFront, FullScreenTogglesAtOnceWithoutAWindowManager) {
  WindowGame game({.arguments = {"--window", "--deal", "42"}, .display = server.display()});
  ASSERT_TRUE(game.FindWindow()) << game.Errors();
  WindowPlay play(game, 42);
  ASSERT_TRUE(play.Shows());
  game.Press({"F11"});
  ASSERT_TRUE(Becomes(game, kScreenWidth, kScreenHeight));
  ASSERT_TRUE(play.Type("n\r"));
  game.Press({"alt+Return"});
  ASSERT_TRUE(Becomes(game, 1024, 768));
  ASSERT_TRUE(play.Shows());
  game.Press(std::vector<std::string>(100, "F11"));
  game.Close();
  // Each toggle used to wait 100 ms for a window manager's answer: 10 s for these.
  EXPECT_EQ(game.WaitForStatus(3), 0);
  EXPECT_EQ(game.Output(), "deal 42: not finished\n");
}

// At any size the picture is the rasterized cells scaled sharp (every glyph stroke equally
// wide; whole multiples without a blended pixel), 4:3 and centred on black.
// Drawn on the window's surface (as with no GPU), and through a GL renderer (Mesa's on the CPU
// here) from a texture.
TEST(WindowPicture, AtEverySizeThePictureIsTheCellsScaledSharp) {
  XvfbServer server(1600, 1200);
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  for (const char* renderer : {"", "SDL_RENDER_DRIVER=opengl"}) {
    SCOPED_TRACE(renderer);
    std::vector<std::string> environment;
    if (*renderer != '\0') {
      environment.emplace_back(renderer);
    }
    WindowGame game({.arguments = {"--window", "--deal", "42"},
                     .display = server.display(),
                     .environment = environment});
    ASSERT_TRUE(game.FindWindow()) << game.Errors();
    WindowPlay play(game, 42);
    ASSERT_TRUE(play.Type("n\r"));
    struct Size {
      int width, height;
    };
    for (const Size size : {Size{1366, 768}, Size{1001, 667}, Size{1440, 1080}, Size{721, 541}}) {
      SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
      game.Resize(size.width, size.height);
      ASSERT_TRUE(play.Shows());
      const std::optional<Picture> shot = game.Screenshot();
      ASSERT_TRUE(shot);
      EXPECT_EQ(shot->width, size.width);
      EXPECT_EQ(shot->height, size.height);
    }
  }
}

// Past a 4K screen's size the picture is held at that size and enlarged on its way to the
// window, a band of rows at a time: the window shows the held picture enlarged, black around it
// (beside it, then above and below it, where the larger picture was), for a whole screen and for
// the cells a key changes; and back at a small size, the window's own surface again.
TEST(WindowPicture, PastA4KSizeThePictureHeldAtItIsShownEnlarged) {
  XvfbServer server(4000, 3100);
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  WindowGame game({.arguments = {"--window", "--deal", "42"}, .display = server.display()});
  ASSERT_TRUE(game.FindWindow()) << game.Errors();
  WindowPlay play(game, 42);
  ASSERT_TRUE(play.Shows());
  game.Resize(3999, 2400);
  ASSERT_TRUE(play.Shows());
  ASSERT_TRUE(play.Type("n\r"));
  ASSERT_TRUE(play.Type("\r"));
  game.Resize(3001, 2999);
  ASSERT_TRUE(play.Shows());
  game.Resize(1024, 768);
  ASSERT_TRUE(play.Shows());
  const std::optional<Picture> shot = game.Screenshot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 1024);
  game.Close();
  EXPECT_EQ(game.WaitForStatus(), 0) << game.Errors();
  EXPECT_EQ(game.Errors(), "");
}

// Without a terminal or a display the plain front plays (here until its input, /dev/null, ends);
// on a display named where no window opens the terminal's refusal stands; a window asked for
// says why it cannot open.
TEST(WindowRefusal, WithoutADisplayPlainTextAndAWindowThatCannotOpenSaysWhy) {
  struct Case {
    std::vector<std::string> arguments;
    std::string display;
    std::vector<const char*> messages;  // one a line, in order
  };
  const Case cases[] = {
      {{},
       "",
       {"playing in plain text, since standard input is not a terminal",
        "the input ended before the game did"}},
      {{}, ":999", {"standard input is not a terminal"}},
      {{"--window"}, "", {"cannot open a window"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display + (c.arguments.empty() ? "" : " " + c.arguments[0]));
    WindowGame game({.arguments = c.arguments, .display = c.display});
    EXPECT_EQ(game.WaitForStatus(), 1);
    const std::string errors = game.Errors();
    // The program's own words alone: no library's complaint about the display it tried.
    std::istringstream lines(errors);
    std::string line;
    for (const char* message : c.messages) {
      ASSERT_TRUE(std::getline(lines, line)) << errors;
      EXPECT_EQ(line.rfind(std::string("duo-drop: ") + message, 0), 0U) << errors;
    }
    EXPECT_FALSE(std::getline(lines, line)) << errors;
  }
}

}  // namespace
}  // namespace duo::e2e
