// Outside text in the program's messages as a terminal gets it: a TERM or a state folder with
// escape sequences in them reaches stderr escaped, never as an ESC byte the terminal would obey.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "captured_run.h"
#include "support/pty_process.h"
#include "support/temp_dir.h"

namespace duo::e2e {
namespace {

// An unknown TERM is said in the notice of the plain front that plays instead.
TEST(OutsideText, ATermWithAnEscapeSequenceIsShownEscapedInTheNotice) {
  test::PtyProcess process({.command = {DUO_DROP_BINARY, "--quiet", "--no-record"},
                            .environment = {"PATH=/usr/bin:/bin", "TERM=\x1b]2;owned\a",
                                            "LANG=C.UTF-8", "HOME=/nonexistent"},
                            .onlyThisEnvironment = true});
  std::string output;
  const std::string notice = "playing in plain text";
  while (output.find('\n', output.find(notice)) == std::string::npos &&
         process.ReadSome(15000, output)) {
  }
  const std::string line = output.substr(0, output.find('\n', output.find(notice)));
  EXPECT_NE(line.find("'\\x1b]2;owned\\x07'"), std::string::npos) << testing::PrintToString(line);
  EXPECT_EQ(line.find('\x1b'), std::string::npos) << testing::PrintToString(line);
}

// A state folder that cannot be made, its path holding ESC [ 31 m: the game's complaint and
// --stats's.
TEST(OutsideText, AStateFolderWithAnEscapeSequenceIsShownEscaped) {
  const std::filesystem::path folder = test::MakeTempDirectory("duo-outside");
  ASSERT_FALSE(folder.empty());
  const std::filesystem::path state = folder / "\x1b[31mred";
  std::ofstream(state) << "a file, not a folder\n";
  // A game begun, then the input ends: the game cut short is recorded at the exit.
  const std::filesystem::path answers = folder / "answers";
  std::ofstream(answers) << "N\n";
  const std::vector<std::string> environment{
      "PATH=/usr/bin:/bin", "XDG_STATE_HOME=" + state.string(), "HOME=/nonexistent"};
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{DUO_DROP_BINARY, "--plain", "--quiet", "--deal", "4711"},
        std::vector<std::string>{DUO_DROP_BINARY, "--stats"}}) {
    const CapturedRun run = RunCaptured(command, environment, answers);
    EXPECT_NE(run.err.find("\\x1b[31mred/duo-drop"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << testing::PrintToString(run.err);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace duo::e2e
