// The window front when its surroundings fail: an X server that never answers, an X server that
// goes away or a window destroyed during a game, and an output nobody reads with SIGPIPE
// ignored.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "record/record_line.h"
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

std::string RecordOf(const WindowGame& game) {
  std::ifstream in(game.home() + "/.local/state/duo-drop/history");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The window gone under the game, by the X server's end or by another program destroying it
// (Xlib would end the process with its own message at the next request on it): the game ends
// through the program's own exit, with the deal lines, the record and one line of its own.
TEST(WindowLoss, AWindowGoneDuringAGameLeavesTheDealLinesTheRecordAndTheProgramsOwnMessage) {
  struct Case {
    const char* name;
    std::function<void(XvfbServer&, WindowGame&)> end;
    const char* message;
  };
  const Case cases[] = {
      {"the server gone", [](XvfbServer& server, WindowGame&) { server.Kill(); },
       "duo-drop: lost the connection to the display\n"},
      {"the window destroyed", [](XvfbServer&, WindowGame& game) { game.Destroy(); },
       "duo-drop: the window was destroyed by another program\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XvfbServer server(kScreenWidth, kScreenHeight);
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    WindowGame game({.arguments = {"--window", "--deal", "42"}, .display = server.display()});
    ASSERT_TRUE(game.FindWindow()) << game.Errors();
    WindowPlay play(game, 42);
    ASSERT_TRUE(play.Type("n\r"));
    c.end(server, game);
    EXPECT_EQ(game.WaitForStatus(), 1);
    EXPECT_EQ(game.Output(), "deal 42: not finished\n");
    EXPECT_EQ(game.Errors(), c.message);
    const RecordContents record = ReadRecord(RecordOf(game));
    EXPECT_EQ(record.skipped, 0);
    ASSERT_EQ(record.entries.size(), 1u);
    EXPECT_EQ(record.entries[0].deal, 42u);
    EXPECT_EQ(record.entries[0].result, DealResult::NotFinished);
  }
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

// A standard descriptor closed is given to nothing else (a pipe of the program's own would take
// it): a closed input is no script's pipe, and with no front asked for the window opens as it
// does on /dev/null; a closed output fails as a failed write of the deal lines does on the
// terminal; a closed stderr takes nothing of the game.
TEST(WindowOutput, AClosedStandardDescriptor) {
  XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  const std::vector<std::string> window = {"--window", "--deal", "42"};
  const struct {
    int closed;
    std::vector<std::string> arguments;
    int status;
    std::string output;
    std::string errors;
  } cases[] = {
      {0, {"--deal", "42"}, 0, "deal 42: not finished\n", ""},
      {1, window, 1, "", "duo-drop: write error: Bad file descriptor\n"},
      {2, window, 0, "deal 42: not finished\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.closed);
    WindowGame game({.arguments = c.arguments, .display = server.display(), .closed = c.closed});
    ASSERT_TRUE(game.FindWindow()) << game.Errors();
    game.Type("n\r");
    // The deal is on the table once the title names it.
    for (int tries = 0; tries < 300 && game.Title() != "DUO-DROP - deal 42"; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    game.Close();
    EXPECT_EQ(game.WaitForStatus(), c.status);
    EXPECT_EQ(game.Output(), c.output);
    EXPECT_EQ(game.Errors(), c.errors);
  }
}

}  // namespace
}  // namespace duo::e2e
