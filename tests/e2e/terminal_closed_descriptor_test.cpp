// The program started on a terminal with one of its standard descriptors closed (`2>&-`, `>&-`,
// `<&-` in a shell): the closed one is never given to anything else. Without stderr the
// terminal front plays and records the game; without stdout the game's lines fail as writing to
// a closed output does; without stdin the input has ended. No libfaketime here: its preload
// would take the closed descriptor itself before the program runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/pty_process.h"
#include "support/temp_dir.h"

namespace duo::e2e {
namespace {

// Reads what the program writes into `seen` until `text` is there; false if it never comes.
bool ReadUntil(test::PtyProcess& program, std::string& seen, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (seen.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline || !program.ReadSome(100, seen)) {
      return seen.find(text) != std::string::npos;
    }
  }
  return true;
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(TerminalFront, AClosedStandardDescriptor) {
  struct Case {
    int closed;
    std::vector<std::pair<std::string, std::string>> script;  // what shows, then what is typed
    int status;
    std::string lastWords;
    std::string record;  // the record's last line's end, or nothing where no game began
  };
  const Case cases[] = {
      {2,
       {{"Need Instructions (Y/N) ? ", "n\r"}, {"EVEN PAIR", "\x03"}},
       130,
       "deal 7: not finished",
       "\t7\tnot-finished\tunwinnable\n"},
      {1, {}, 1, "duo-drop: cannot write the game's lines: Bad file descriptor", ""},
      {0, {}, 1, "duo-drop: the input ended before the game did", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closed);
    const std::string home = test::MakeTempDirectory("duo-closed");
    {
      test::PtyProcess program(
          {.command = {DUO_DROP_BINARY, "--quiet", "--deal", "7"},
           .environment = {"PATH=/usr/bin:/bin", "HOME=" + home, "XDG_STATE_HOME=" + home,
                           "TERM=xterm-256color", "LANG=C.UTF-8"},
           .onlyThisEnvironment = true,
           .closed = c.closed});
      std::string seen;
      for (const auto& [shown, typed] : c.script) {
        ASSERT_TRUE(ReadUntil(program, seen, shown)) << seen;
        program.Write(typed);
      }
      EXPECT_EQ(program.Wait(10), c.status);
      EXPECT_TRUE(ReadUntil(program, seen, c.lastWords)) << seen;
      const std::string record = FileText(std::filesystem::path(home) / "duo-drop" / "history");
      // One whole line, nothing else written into the record's file.
      EXPECT_TRUE(record.ends_with(c.record)) << record;
      EXPECT_EQ(std::count(record.begin(), record.end(), '\n'), c.record.empty() ? 0 : 1) << record;
    }
    std::filesystem::remove_all(home);
  }
}

}  // namespace
}  // namespace duo::e2e
