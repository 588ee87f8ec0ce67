// The window keeps the record as the terminal does: a game that ends goes in at its outcome, and
// the one the closed window cut short goes in as not finished.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game_terminal.h"
#include "record/record_line.h"
#include "window_game.h"
#include "xvfb_server.h"

namespace duo::e2e {
namespace {

TEST(WindowRecord, TheGamesOfAClosedWindowAreKept) {
  XvfbServer server{1024, 768};
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  WindowGame game({.arguments = {"--window", "--deal", "42"}, .display = server.display()});
  ASSERT_TRUE(game.FindWindow()) << game.Errors();
  WindowPlay play(game, 42);
  ASSERT_TRUE(play.Type("n\r"));
  while (!ModelShows(RunModel(play.keys(), 42).screen, 17, 1, "Another game")) {
    ASSERT_TRUE(play.Type("\r"));
  }
  ASSERT_TRUE(play.Type("y\r"));
  game.Close();
  EXPECT_EQ(game.WaitForStatus(), 0) << game.Errors();

  std::ifstream in(game.home() + "/.local/state/duo-drop/history");
  std::ostringstream text;
  text << in.rdbuf();
  const RecordContents record = ReadRecord(text.str());
  EXPECT_EQ(record.skipped, 0);
  const DealLog log = play.Model().log;
  ASSERT_EQ(log.size(), 2u);
  ASSERT_EQ(record.entries.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(record.entries[i].deal, log[i].deal);
    EXPECT_EQ(record.entries[i].result, log[i].result);
  }
  EXPECT_EQ(log[1].result, DealResult::NotFinished);
}

// On a desktop the close comes from the window manager, which asks the program in turn
// (WM_DELETE_WINDOW): the same as closing the window, the game cut short kept as not finished.
TEST(WindowRecord, AWindowManagersCloseEndsTheRunAsClosingTheWindowDoes) {
  if (!WindowManager::Installed()) {
    GTEST_SKIP() << "no window manager to test with: evilwm is not installed "
                    "(tools/install-deps --tests)";
  }
  XvfbServer server{1024, 768};
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  WindowManager manager(server.display());
  ASSERT_TRUE(manager.Running()) << "evilwm did not start";
  WindowGame game({.arguments = {"--window", "--deal", "42"}, .display = server.display()});
  ASSERT_TRUE(game.FindWindow()) << game.Errors();
  WindowPlay play(game, 42);
  ASSERT_TRUE(play.Type("n\r"));
  manager.Close(game.Id());
  EXPECT_EQ(game.WaitForStatus(), 0) << game.Errors();
  EXPECT_EQ(game.Output(), "deal 42: not finished\n");
  EXPECT_EQ(game.Errors(), "");
  std::ifstream in(game.home() + "/.local/state/duo-drop/history");
  std::ostringstream text;
  text << in.rdbuf();
  const RecordContents record = ReadRecord(text.str());
  EXPECT_EQ(record.skipped, 0);
  ASSERT_EQ(record.entries.size(), 1u);
  EXPECT_EQ(record.entries[0].result, DealResult::NotFinished);
}

}  // namespace
}  // namespace duo::e2e
