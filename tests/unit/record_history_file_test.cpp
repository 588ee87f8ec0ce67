#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "record/history_file.h"
#include "record/history_recorder.h"
#include "record/record_line.h"
#include "support/temp_dir.h"

namespace duo {
namespace {

class HistoryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::MakeTempDirectory("duo-history");
    place = *FindHistoryPlace((root + "/state").c_str(), "/nowhere");
  }
  void TearDown() override {
    chmod(root.c_str(), 0700);
    std::filesystem::remove_all(root);
  }
  std::string Contents() const { return ReadHistory(place.file).text; }

  std::string root;
  HistoryPlace place;
};

TEST(HistoryPlace, FromTheStateHomeOrTheHomeDirectory) {
  EXPECT_EQ(FindHistoryPlace("/s", "/home/ann")->file, "/s/duo-drop/history");
  EXPECT_EQ(FindHistoryPlace("/s/", "/home/ann")->directory, "/s/duo-drop");
  EXPECT_EQ(FindHistoryPlace(nullptr, "/home/ann")->file,
            "/home/ann/.local/state/duo-drop/history");
  // An empty or relative XDG_STATE_HOME is ignored, as the base directory rules say.
  EXPECT_EQ(FindHistoryPlace("", "/home/ann")->file, "/home/ann/.local/state/duo-drop/history");
  EXPECT_EQ(FindHistoryPlace("state", "/home/ann")->file,
            "/home/ann/.local/state/duo-drop/history");
  EXPECT_EQ(FindHistoryPlace(nullptr, nullptr), std::nullopt);
  EXPECT_EQ(FindHistoryPlace("rel", ""), std::nullopt);
}

TEST_F(HistoryFile, MadeAsNeededAndAppendedLineByLine) {
  EXPECT_EQ(ReadHistory(place.file).problem, std::nullopt);  // no file yet: an empty record
  EXPECT_EQ(Contents(), "");
  ASSERT_EQ(AppendToHistory(place, "one\n"), std::nullopt);
  ASSERT_EQ(AppendToHistory(place, "two\n"), std::nullopt);
  EXPECT_EQ(Contents(), "one\ntwo\n");
  struct stat status {};
  ASSERT_EQ(stat(place.directory.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(HistoryFile, ALastLineLeftCutSpoilsOnlyItself) {
  ASSERT_EQ(AppendToHistory(place, "2026-12-24T22:51:03Z\t42\twon\tunwinnable\n"), std::nullopt);
  std::ofstream(place.file, std::ios::app) << "2026-12-24T22:5";
  ASSERT_EQ(AppendToHistory(place, "2026-12-24T22:59:03Z\t43\twon\tunwinnable\n"), std::nullopt);
  const RecordContents contents = ReadRecord(Contents());
  EXPECT_EQ(contents.skipped, 1);
  ASSERT_EQ(contents.entries.size(), 2u);
  EXPECT_EQ(contents.entries[1].deal, 43u);
}

TEST_F(HistoryFile, ADirectoryThatCannotBeMadeIsSaidOnceAfterTheRun) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "root writes through any permission";
  }
  ASSERT_EQ(chmod(root.c_str(), 0500), 0);
  HistoryRecorder recorder(place);
  recorder.GameEnded({.deal = 42, .result = DealResult::Won});
  recorder.Finish({{.deal = 42, .result = DealResult::Won}, {.deal = 43}});
  EXPECT_EQ(recorder.Complaint(),
            "no record kept: cannot make " + root + "/state: Permission denied");
  EXPECT_EQ(HistoryRecorder(std::nullopt).Complaint(), std::nullopt);
}

TEST_F(HistoryFile, AStateDirectoryThatIsAFileLeavesTheGameAlone) {
  std::ofstream(root + "/state") << "not a directory";
  HistoryRecorder recorder(place);
  recorder.GameEnded({.deal = 42, .result = DealResult::Won});
  ASSERT_TRUE(recorder.Complaint().has_value());
  EXPECT_EQ(
      recorder.Complaint()->rfind("no record kept: cannot make " + root + "/state/duo-drop: ", 0),
      0u)
      << *recorder.Complaint();
}

TEST_F(HistoryFile, ARecorderWritesEachGameOnceAndTheUnfinishedAtTheExit) {
  HistoryRecorder recorder(place);
  const DealLog log = {{.deal = 3, .result = DealResult::LostCardsLeft, .cardsLeft = 2},
                       {.deal = 42}};
  recorder.GameEnded(log[0]);
  recorder.Finish(log);
  EXPECT_EQ(recorder.Complaint(), std::nullopt);
  const RecordContents contents = ReadRecord(Contents());
  EXPECT_EQ(contents.skipped, 0);
  ASSERT_EQ(contents.entries.size(), 2u);
  EXPECT_EQ(contents.entries[0].deal, 3u);
  EXPECT_EQ(contents.entries[0].result, DealResult::LostCardsLeft);
  EXPECT_TRUE(contents.entries[0].winnable);
  EXPECT_EQ(contents.entries[1].deal, 42u);
  EXPECT_EQ(contents.entries[1].result, DealResult::NotFinished);
  EXPECT_FALSE(contents.entries[1].winnable);
}

// The process's address space in kB: a flush thread that ended and was never joined keeps its
// stack mapped, megabytes a game.
long VirtualSize() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmSize:", 0) == 0) {
      return std::stol(line.substr(7));
    }
  }
  return -1;
}

TEST_F(HistoryFile, ALongRunKeepsNoThreadOfTheGamesBefore) {
  HistoryRecorder recorder(place);
  const DealRecord game{.deal = 7, .result = DealResult::Won};
  recorder.GameEnded(game);
  const long before = VirtualSize();
  for (int i = 0; i < 40; ++i) {
    usleep(20'000);  // a game's worth of time for its flush, which takes a millisecond or so
    recorder.GameEnded(game);
  }
  // Forty stacks would be 40 x 8 MB; the allocator's arena for a new thread (64 MB) and a flush
  // or two still running stay well below half of that.
  EXPECT_LT(VirtualSize() - before, 20 * 8 * 1024);
  recorder.Finish({});
  EXPECT_EQ(ReadRecord(Contents()).entries.size(), 41u);
}

// Programs appending at the same moment: every line arrives whole, none lost.
TEST_F(HistoryFile, ProgramsAppendingTogetherKeepEveryLineWhole) {
  constexpr int kPrograms = 8;
  constexpr int kLines = 200;
  std::vector<pid_t> children;
  for (int program = 0; program < kPrograms; ++program) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int line = 0; line < kLines; ++line) {
        const RecordEntry entry{.time = 1798152663,
                                .deal = static_cast<std::uint32_t>(program * 1000 + line),
                                .result = DealResult::Won};
        if (AppendToHistory(place, RecordLine(entry))) {
          _exit(1);
        }
      }
      _exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const RecordContents contents = ReadRecord(Contents());
  EXPECT_EQ(contents.skipped, 0);
  ASSERT_EQ(contents.entries.size(), static_cast<std::size_t>(kPrograms * kLines));
  std::vector<int> next(kPrograms, 0);
  for (const RecordEntry& entry : contents.entries) {
    const int program = static_cast<int>(entry.deal / 1000);
    EXPECT_EQ(static_cast<int>(entry.deal % 1000), next[program]++);  // each program's in order
  }
}

}  // namespace
}  // namespace duo
