// Terminal entries whose capabilities take strings where the program gives numbers (tiparm would
// read a number as a pointer and crash): taken as missing, so the game plays on, in the terminal
// or, without a cursor address, in plain text.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "required_program.h"
#include "support/pty_process.h"
#include "support/temp_dir.h"

namespace duo::e2e {
namespace {

struct OddEntry {
  const char* name;
  const char* capabilities;
  const char* seen;  // on the screen once the game has begun
};

void PrintTo(const OddEntry& entry, std::ostream* out) {
  *out << entry.name;
}

// Answers the title's question once the program has drawn it (its output quiet for a moment),
// then reads until `seen` has come; false when it never does.
bool AnswerTheTitleAndSee(test::PtyProcess& game, const std::string& seen, std::string& screen) {
  const auto take = [&](std::string_view bytes) { screen += bytes; };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::size_t before = 0;
  do {
    before = screen.size();
    game.Read(500, take);
  } while ((before != screen.size() || screen.empty()) &&
           std::chrono::steady_clock::now() < deadline);
  game.Write("n\r");
  while (screen.find(seen) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    game.Read(100, take);
  }
  return screen.find(seen) != std::string::npos;
}

class OddTerminfo : public testing::TestWithParam<OddEntry> {};

TEST_P(OddTerminfo, IsTakenAsMissingAndTheGamePlays) {
  RequireProgram("tic");
  const OddEntry& entry = GetParam();
  const std::string directory = test::MakeTempDirectory("duo-terminfo");
  std::ofstream(directory + "/entry.src")
      << entry.name << "|an entry taking strings,\n\t" << entry.capabilities << ", use=xterm,\n";
  const std::string compile =
      "tic -x -o '" + directory + "' '" + directory + "/entry.src' 2>/dev/null";
  ASSERT_EQ(std::system(compile.c_str()), 0);
  {
    test::PtyProcess game(test::PtyProcess::Start{
        .command = {DUO_DROP_BINARY, "--quiet", "--deal", "7"},
        .environment = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8", std::string("TERM=") + entry.name,
                        "TERMINFO=" + directory, "HOME=" + directory,
                        "XDG_STATE_HOME=" + directory},
        .onlyThisEnvironment = true});
    std::string screen;
    EXPECT_TRUE(AnswerTheTitleAndSee(game, entry.seen, screen)) << screen;
    kill(game.Pid(), SIGTERM);
    EXPECT_EQ(game.Wait(20), 128 + SIGTERM);
  }
  std::filesystem::remove_all(directory);
}

INSTANTIATE_TEST_SUITE_P(
    StringParameters, OddTerminfo,
    testing::Values(OddEntry{"duo-cup-strings", "cup=%p1%s%p2%s",
                             "playing in plain text, since the terminal type 'duo-cup-strings' "
                             "cannot move the cursor"},
                    OddEntry{"duo-cuf-strings", "cuf=%p1%s", "PAIR"}),
    [](const testing::TestParamInfo<OddEntry>& info) {
      std::string name = info.param.name;
      std::erase(name, '-');
      return name;
    });

}  // namespace
}  // namespace duo::e2e
