// The window front when its surroundings fail: an X server that never answers, an X server that
// goes away during a game, and an output nobody reads with SIGPIPE ignored.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "window_game.h"
#include "xvfb_server.h"

namespace duo::e2e {
namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// The open's deadline is 10 s; a signal must not wait for it.
constexpr double kSignalSeconds = 3;
constexpr double kDeadlineSeconds = 14;

TEST(WindowOpen, AServerThatNeverAnswersGivesWayToSignalsAndToTheDeadline) {
  MuteXServer server;
  ASSERT_FALSE(server.display().empty()) << "no free display number";
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    WindowGame game({.arguments = {"--window"}, .display = server.display()});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // inside the open by now
    game.Signal(signal);
    EXPECT_EQ(game.WaitForStatus(kSignalSeconds), 128 + signal);
  }
  WindowGame game({.arguments = {"--window"}, .display = server.display()});
  EXPECT_EQ(game.WaitForStatus(kDeadlineSeconds), 1);
  EXPECT_EQ(game.Errors(), "duo-drop: cannot open a window: the display does not answer\n");
}

TEST(WindowLoss, AServerGoneDuringAGameLeavesTheDealLinesAndTheProgramsOwnMessage) {
  XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  WindowGame game({.arguments = {"--window", "--deal", "42"}, .display = server.display()});
  ASSERT_TRUE(game.FindWindow()) << game.Errors();
  WindowPlay play(game, 42);
  ASSERT_TRUE(play.Type("n\r"));
  server.Kill();
  EXPECT_EQ(game.WaitForStatus(), 1);
  EXPECT_EQ(game.Output(), "deal 42: not finished\n");
  EXPECT_EQ(game.Errors(), "duo-drop: lost the connection to the display\n");
}

// `trap '' PIPE; duo-drop --window | true`: the ignored signal stays ignored, and the failed
// write of the deal lines does not kill the program.
TEST(WindowOutput, AnIgnoredPipeSignalStaysIgnored) {
  XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  WindowGame game({.arguments = {"--window", "--deal", "42"},
                   .display = server.display(),
                   .brokenPipeIgnored = true});
  ASSERT_TRUE(game.FindWindow()) << game.Errors();
  WindowPlay play(game, 42);
  ASSERT_TRUE(play.Type("n\r"));
  game.Close();
  const std::optional<int> status = game.WaitForStatus();
  ASSERT_TRUE(status);
  EXPECT_NE(*status, 128 + SIGPIPE);
  EXPECT_EQ(*status, 1);  // the failed write of the deal lines is reported
}

}  // namespace
}  // namespace duo::e2e
