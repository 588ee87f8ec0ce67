#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "record/history_file.h"
#include "record/history_recorder.h"
#include "record/record_line.h"
#include "support/temp_dir.h"

namespace duo {
namespace {

struct HistoryRead {
  std::string text;
  std::optional<std::string> problem;
};

HistoryRead ReadWhole(const std::string& file) {
  HistoryRead read;
  read.problem = ReadHistory(file, [&](std::string_view text) { read.text += text; });
  return read;
}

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
  std::string Contents() const { return ReadWhole(place.file).text; }

  std::string root;
  HistoryPlace place;
};

TEST(HistoryPlace, FromTheStateHomeOrTheHomeDirectory) {
  EXPECT_EQ(FindHistoryPlace("/s", "/home/ann")->file, "/s/duo-drop/history");
  // A trailing slash on the state home must not end up doubled in the path.
  EXPECT_EQ(FindHistoryPlace("/s/", "/home/ann")->directory, "/s/duo-drop");
  EXPECT_EQ(FindHistoryPlace(nullptr, "/home/ann")->file,
            "/home/ann/.local/state/duo-drop/history");
  // An empty or relative XDG_STATE_HOME is ignored, as the base directory rules say.
  EXPECT_EQ(FindHistoryPlace("", "/home/ann")->file, "/home/ann/.local/state/duo-drop/history");
  EXPECT_EQ(FindHistoryPlace("state", "/home/ann")->file,
            "/home/ann/.local/state/duo-drop/history");
  EXPECT_EQ(FindHistoryPlace(nullptr, nullptr), std::nullopt);
  // With a relative state home and an empty home directory there is no usable base left, so no
  // place is returned.
  EXPECT_EQ(FindHistoryPlace("rel", ""), std::nullopt);
}

TEST_F(HistoryFile, MadeAsNeededAndAppendedLineByLine) {
  EXPECT_EQ(ReadWhole(place.file).problem, std::nullopt);  // no file yet: an empty record
  EXPECT_EQ(Contents(), "");
  ASSERT_EQ(AppendToHistory(place, "one\n"), std::nullopt);
  ASSERT_EQ(AppendToHistory(place, "two\n"), std::nullopt);
  EXPECT_EQ(Contents(), "one\ntwo\n");
  struct stat status {};
  ASSERT_EQ(stat(place.directory.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

// What a record made under a umask came to: its modes, and whether it was added to and read.
struct MadeRecord {
  unsigned file = 0;
  unsigned directory = 0;
  bool appendedAgain = false;
  bool read = false;
};

MadeRecord MakeRecordUnder(mode_t mask, const std::string& stateHome) {
  const mode_t before = umask(mask);
  const HistoryPlace made = *FindHistoryPlace(stateHome.c_str(), "/nowhere");
  MadeRecord record;
  AppendToHistory(made, "one\n");
  record.appendedAgain = AppendToHistory(made, "two\n") == std::nullopt;
  struct stat status {};
  record.file = stat(made.file.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
  record.directory = stat(made.directory.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
  const HistoryRead read = ReadWhole(made.file);
  record.read = read.problem == std::nullopt && read.text == "one\ntwo\n";
  umask(before);
  return record;
}

// As an unprivileged user, whom modes bind: in a child that gives up root when the tests run as
// root, so that a mode only root could get past is seen.
MadeRecord MakeRecordAsUser(mode_t mask, const std::string& root, const std::string& stateHome) {
  if (geteuid() != 0) {
    return MakeRecordUnder(mask, stateHome);
  }
  constexpr uid_t kNobody = 65534;
  EXPECT_EQ(chown(root.c_str(), kNobody, kNobody), 0);
  int pipeFds[2];
  EXPECT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  if (child == 0) {
    MadeRecord record;
    if (setgid(kNobody) == 0 && setuid(kNobody) == 0) {
      record = MakeRecordUnder(mask, stateHome);
    }
    _exit(write(pipeFds[1], &record, sizeof record) == sizeof record ? 0 : 1);
  }
  close(pipeFds[1]);
  MadeRecord record;
  EXPECT_EQ(read(pipeFds[0], &record, sizeof record), static_cast<ssize_t>(sizeof record));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return record;
}

// The others' part of the file's mode is the umask's; the owner can always add to and read it,
// and the private directories stay the owner's whole.
TEST_F(HistoryFile, TheRecordIsItsOwnersWhateverTheUmask) {
  struct Case {
    mode_t mask;
    unsigned file;
  };
  const Case cases[] = {{022, 0644}, {002, 0644}, {077, 0600}, {0277, 0600}, {0777, 0600}};
  for (const Case& c : cases) {
    for (bool asUser : {false, true}) {
      SCOPED_TRACE(std::to_string(c.mask) + (asUser ? " as a user" : ""));
      const std::string home = root + "/" + std::to_string(c.mask) + (asUser ? "user" : "");
      const MadeRecord made =
          asUser ? MakeRecordAsUser(c.mask, root, home) : MakeRecordUnder(c.mask, home);
      EXPECT_EQ(made.file, c.file);
      EXPECT_EQ(made.directory, 0700u);
      EXPECT_TRUE(made.appendedAgain);
      EXPECT_TRUE(made.read);
    }
  }
}

TEST_F(HistoryFile, ALastLineLeftCutSpoilsOnlyItself) {
  ASSERT_EQ(AppendToHistory(place, "2026-12-24T22:51:03Z\t42\twon\tunwinnable\n"), std::nullopt);
  // The fragment has no newline. The next append has to begin on a new line, or deal 43 would be
  // glued to the fragment and lost with it.
  std::ofstream(place.file, std::ios::app) << "2026-12-24T22:5";
  ASSERT_EQ(AppendToHistory(place, "2026-12-24T22:59:03Z\t43\twon\tunwinnable\n"), std::nullopt);
  const RecordContents contents = ReadRecord(Contents());
  EXPECT_EQ(contents.skipped, 1);
  ASSERT_EQ(contents.entries.size(), 2u);
  EXPECT_EQ(contents.entries[1].deal, 43u);
}

TEST_F(HistoryFile, ADirectoryThatCannotBeMadeIsSaidOnceAfterTheRun) {
  struct Case {
    const char* name;
    std::string directory;  // the state directory, under `root`
    std::string why;
  };
  // A name longer than the file system takes stops root too.
  const Case cases[] = {
      {"a parent without write permission", "/state", "Permission denied"},
      {"a name too long", "/" + std::string(300, 'n'), "File name too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool permissions = c.why == "Permission denied";
    if (permissions && geteuid() == 0) {
      continue;  // root writes through any permission
    }
    ASSERT_EQ(chmod(root.c_str(), permissions ? 0500 : 0700), 0);
    HistoryRecorder recorder(*FindHistoryPlace((root + c.directory).c_str(), "/nowhere"));
    recorder.GameEnded({.deal = 42, .result = DealResult::Won});
    recorder.Finish({{.deal = 42, .result = DealResult::Won}, {.deal = 43}});
    EXPECT_EQ(recorder.Complaint(),
              "no record kept: cannot make " + root + c.directory + ": " + c.why);
  }
  EXPECT_EQ(HistoryRecorder(std::nullopt).Complaint(), std::nullopt);
}

// The first thing that went wrong is the one said, not the last.
TEST_F(HistoryFile, ARunWithTwoProblemsSaysTheFirst) {
  std::ofstream(root + "/state") << "not a directory";
  HistoryRecorder recorder(place);
  recorder.GameEnded({.deal = 42, .result = DealResult::Won});
  std::filesystem::remove(root + "/state");
  std::filesystem::create_directories(place.directory);
  ASSERT_EQ(mkfifo(place.file.c_str(), 0600), 0);
  recorder.Finish({{.deal = 42, .result = DealResult::Won}, {.deal = 43}});
  EXPECT_EQ(recorder.Complaint(),
            "no record kept: cannot make " + root + "/state/duo-drop: Not a directory");
}

// What stands in the file's place and is no regular file: refused at once by the reader and
// the writer, never waited on (a FIFO with no writer holds an open for reading for ever).
TEST_F(HistoryFile, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
  std::filesystem::create_directories(place.directory);
  const std::string fifo = root + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* writeWhy = "not a regular file";
  };
  const Case cases[] = {
      {"a FIFO", [&] { mkfifo(place.file.c_str(), 0600); }},
      {"a link to a FIFO", [&] { std::filesystem::create_symlink(fifo, place.file); }},
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", place.file); }},
      {"a directory", [&] { std::filesystem::create_directory(place.file); }, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(place.file);
    c.make();
    auto read = std::async(std::launch::async, [&] { return ReadWhole(place.file); });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "the read waits";
      close(open(place.file.c_str(), O_WRONLY | O_NONBLOCK));  // lets it go
    }
    const HistoryRead got = read.get();
    EXPECT_EQ(got.problem, "cannot read " + place.file + ": not a regular file");
    EXPECT_EQ(got.text, "");
    EXPECT_EQ(AppendToHistory(place, "one\n"), "cannot open " + place.file + ": " + c.writeWhy);
  }
}

// Faults of a regular file: a read that fails (the process's own memory at address 0, which is
// never mapped), and a write cut short (the file size limit, as a full disk cuts it).
TEST_F(HistoryFile, AFailedReadAndAShortWriteAreSaid) {
  const HistoryRead memory = ReadWhole("/proc/self/mem");
  EXPECT_EQ(memory.problem, "cannot read /proc/self/mem: Input/output error");

  ASSERT_EQ(AppendToHistory(place, "2026-12-24T22:51:03Z\t42\twon\tunwinnable\n"), std::nullopt);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{50, 50};  // room for 11 bytes of the next line
    setrlimit(RLIMIT_FSIZE, &limit);
    const auto problem = AppendToHistory(place, "2026-12-24T22:59:03Z\t43\twon\tunwinnable\n");
    _exit(problem == "cannot write " + place.file + ": No space left on device" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the short write is said";
  EXPECT_EQ(Contents().size(), 50u);
}

TEST_F(HistoryFile, AStateDirectoryThatIsAFileLeavesTheGameAlone) {
  std::ofstream(root + "/state") << "not a directory";
  HistoryRecorder recorder(place);
  recorder.GameEnded({.deal = 42, .result = DealResult::Won});
  ASSERT_TRUE(recorder.Complaint().has_value());
  // Only the start of the message is compared, leaving the system's error text open. The path is
  // one level deeper than in the test above because root/state exists here, though as a file.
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
  // The log still contains deal 3, already written by GameEnded, so Finish must add deal 42 alone;
  // two entries in total prove there is no duplicate.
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
      // The label is 7 characters long; stol skips the blanks after it and stops before the unit.
      return std::stol(line.substr(7));
    }
  }
  return -1;
}

// The flush beside the game takes no signal: the game's thread answers them, and a signal taken
// on the flush's thread would cut its system calls short. The game's thread keeps its own mask.
TEST_F(HistoryFile, AFlushBesideTheGameTakesNoSignal) {
  constexpr int kSignals[] = {SIGINT,  SIGTERM,  SIGHUP,  SIGQUIT,
                              SIGTSTP, SIGWINCH, SIGCONT, SIGUSR1};
  std::atomic<int> open{-1};
  HistoryRecorder recorder(place, [&](const HistoryPlace& where, const Appended& appended) {
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    int taken = 0;
    for (int signo : kSignals) {
      taken += sigismember(&mask, signo) == 1 ? 0 : 1;
    }
    open = taken;
    return FlushAppended(where, appended);
  });
  recorder.GameEnded({.deal = 42, .result = DealResult::Won});
  sigset_t game;
  pthread_sigmask(SIG_BLOCK, nullptr, &game);
  recorder.Finish({});
  EXPECT_EQ(open, 0) << "signals the flush's thread would take";
  for (int signo : kSignals) {
    EXPECT_EQ(sigismember(&game, signo), 0) << signo;
  }
  const std::string written = Contents();
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1);
}

TEST_F(HistoryFile, ALongRunKeepsNoThreadOfTheGamesBefore) {
  HistoryRecorder recorder(place);
  const DealRecord game{.deal = 7, .result = DealResult::Won};
  // One game is recorded before measuring, so that what the first flush maps for good is not
  // counted as growth.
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
  // The same deal ended 41 times gives 41 entries, so games are not merged by deal number. Finish
  // must also have waited for the last flush, since the file is read straight after it.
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
        // The result holds a value when the append failed, which the child passes on as exit
        // status 1.
        if (AppendToHistory(place, RecordLine(entry))) {
          _exit(1);
        }
      }
      // _exit skips the exit handlers and buffered output inherited from the parent, which would
      // otherwise run or be printed again in each child.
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

// Another program holds the lock while the file ends inside a line: its append is under way. Let
// go in time, the lock is had and the line left cut is closed first; held past the wait (a
// program that is stuck), no line goes in on a guess: glued to the cut one, it would be lost.
TEST_F(HistoryFile, TheLockIsWaitedForASecondAndNoLineIsWrittenWithoutIt) {
  const std::string line = "2026-12-24T22:59:03Z\t43\twon\tunwinnable\n";
  struct Case {
    const char* name;
    int heldMilliseconds;
    std::string after;
    std::optional<std::string> problem;
  };
  const Case cases[] = {
      {"let go after 300 ms", 300, "2026-12-24T22:5\n" + line, std::nullopt},
      {"held for 1.5 s", 1500, "2026-12-24T22:5", "the record is locked by another program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::create_directories(place.directory);
    std::ofstream(place.file, std::ios::trunc) << "2026-12-24T22:5";
    const int other = open(place.file.c_str(), O_RDONLY);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    std::thread holder([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(c.heldMilliseconds));
      close(other);
    });
    EXPECT_EQ(AppendToHistory(place, line), c.problem);
    EXPECT_EQ(Contents(), c.after);
    holder.join();
  }
}

// Programs ending games at the same moment, as a session's logout ends them: every one has the
// lock in its turn, and none takes another's append under way for a cut line.
TEST_F(HistoryFile, TwoHundredProgramsEndingAtOnceLeaveNoBlankLine) {
  constexpr int kPrograms = 200;
  constexpr int kRounds = 10;
  for (int round = 0; round < kRounds; ++round) {
    int gun[2];
    ASSERT_EQ(pipe(gun), 0);
    std::vector<pid_t> children;
    for (int program = 0; program < kPrograms; ++program) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(gun[1]);
        char byte = 0;
        [[maybe_unused]] ssize_t ignored = read(gun[0], &byte, 1);  // the end of file, for all
        const RecordEntry entry{.time = 1798152663,
                                .deal = static_cast<std::uint32_t>(round * 1000 + program),
                                .result = DealResult::Won};
        _exit(AppendToHistory(place, RecordLine(entry)) ? 1 : 0);
      }
      children.push_back(child);
    }
    close(gun[0]);
    close(gun[1]);
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string text = Contents();
    const std::string lines = "\n" + text;
    std::size_t blank = 0;
    for (std::size_t at = lines.find("\n\n"); at != std::string::npos;
         at = lines.find("\n\n", at + 1)) {
      ++blank;
    }
    EXPECT_EQ(blank, 0u) << "round " << round;
    const RecordContents contents = ReadRecord(text);
    EXPECT_EQ(contents.skipped, 0) << "round " << round;
    EXPECT_EQ(contents.entries.size(), static_cast<std::size_t>((round + 1) * kPrograms));
  }
}

}  // namespace
}  // namespace duo
