// The record of games kept by the real program in a state directory of the test's own: a line
// for each game as it ends, what a kill or a hang-up leaves, a damaged or unwritable record, two
// programs ending games together, and --stats reading it back.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game_terminal.h"
#include "record/record_line.h"
#include "record/utc_time.h"
#include "support/temp_dir.h"

namespace duo::e2e {
namespace {

// Goes both to the program as --deal and to the Play model, so the two play the same cards.
// Expected texts below spell out this deal's number and its over-the-edge outcome, and the last
// test counts on seven passes ending it, so another number means changing those too.
constexpr std::uint32_t kChosenDeal = 10951936;
// The time the pane's clock stands at, in UTC (see ModelTimeOfDay).
const std::int64_t kPaneTime = *ParseUtcText("2026-12-22T12:34:56Z");

// A state directory (XDG_STATE_HOME) of the test's own.
class StateHome {
 public:
  StateHome() { path_ = test::MakeTempDirectory("duo-state"); }
  ~StateHome() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  StateHome(const StateHome&) = delete;
  StateHome& operator=(const StateHome&) = delete;

  const std::string& path() const { return path_; }
  // Creating a StateHome makes only the outer directory. The duo-drop directory below it appears
  // when Write or the program makes it, which lets tests check that it is absent.
  std::string history() const { return path_ + "/duo-drop/history"; }
  std::string Variable() const { return "XDG_STATE_HOME=" + path_; }
  // A record that does not exist reads as an empty string, the same as an empty one. Binary mode
  // keeps damaged bytes as they are.
  std::string Contents() const {
    std::ifstream in(history(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& text) const {
    std::filesystem::create_directories(path_ + "/duo-drop");
    // Replaces any earlier record. The temporary stream is closed at the end of the statement, so
    // the text is in the file before a program is started on it.
    std::ofstream(history(), std::ios::binary) << text;
  }
  // Polls until the record holds `lines` lines (whole or not) or the deadline passes.
  std::string WaitForLines(std::size_t lines) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    std::string text = Contents();
    // Counts newlines, so text after the last one does not count as a line. On a timeout the text
    // so far is still returned, and the caller's comparison then fails showing it.
    while (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) < lines &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      text = Contents();
    }
    return text;
  }

 private:
  std::string path_;
};

// The text the record should hold for the model's games. Every line gets the same time because the
// pane's clock stands still, however long the games take.
std::string LinesOf(const DealLog& log) {
  std::string text;
  for (const DealRecord& game : log) {
    text += RecordLine(EntryFor(game, kPaneTime));
  }
  return text;
}

struct Finished {
  std::string out;
  std::string err;
  // Stays -1 unless the command exited normally, so it cannot be mistaken for an exit code.
  int status = -1;
};

// The program without a terminal, as a shell runs `duo-drop --stats` into a pipe.
Finished RunWithoutTerminal(const std::vector<std::string>& environment,
                            const std::vector<std::string>& arguments,
                            const std::string& output = "") {
  const std::string dir = test::MakeTempDirectory("duo-run");
  // A program that hangs is ended, and its status says so (137).
  std::string command = "timeout -s KILL 20 env -i PATH=/usr/bin:/bin";
  for (const std::string& e : environment) {
    command += " '" + e + "'";
  }
  command += " " DUO_DROP_BINARY;
  for (const std::string& a : arguments) {
    command += " '" + a + "'";
  }
  command += " >" + (output.empty() ? dir + "/out" : output) + " 2>" + dir + "/err";
  Finished finished;
  const int status = std::system(command.c_str());
  finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto read = [](const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
  finished.out = read(dir + "/out");
  finished.err = read(dir + "/err");
  std::filesystem::remove_all(dir);
  return finished;
}

// Through the title and the first game of the chosen deal, to "Another game".
testing::AssertionResult FirstGame(Play& play) {
  if (auto title = play.Shows(); !title) {
    return title;
  }
  if (auto first = play.Type("n\r"); !first) {
    return first;
  }
  return play.PassUntilGameOver();
}

TEST(Record, EachGameALineWithItsDealAndOutcome) {
  StateHome state;
  GameTerminal terminal(
      {.arguments = {"--deal", std::to_string(kChosenDeal)}, .environment = {state.Variable()}});
  Play play(terminal, {}, kChosenDeal);
  ASSERT_TRUE(FirstGame(play));
  // Written when the game ended, before the question.
  EXPECT_EQ(state.Contents(), LinesOf(play.Model().log));
  ASSERT_TRUE(play.Type("y\r"));
  ASSERT_TRUE(play.PassUntilGameOver());
  play.Send("n\r");
  EXPECT_EQ(terminal.WaitForStatus(), 0);

  const DealLog log = play.Model().log;
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(state.Contents(), LinesOf(log));
  // LinesOf formats through RecordLine, so a change of format there would change the expectation
  // with it. This literal line holds the format itself in place: time, deal, outcome and
  // winnability, parted by tabs.
  EXPECT_EQ(state.Contents().substr(0, state.Contents().find('\n') + 1),
            "2026-12-22T12:34:56Z\t10951936\tover-the-edge\twinnable\n");
  EXPECT_EQ(terminal.ReadFile("stderr"), "");
}

TEST(Record, AKillInTheSecondGameKeepsTheFirstLineWhole) {
  StateHome state;
  GameTerminal terminal(
      {.arguments = {"--deal", std::to_string(kChosenDeal)}, .environment = {state.Variable()}});
  Play play(terminal, {}, kChosenDeal);
  ASSERT_TRUE(FirstGame(play));
  ASSERT_TRUE(play.Type("y\r"));
  // One pass into the second game, so the kill lands while that game is under way.
  ASSERT_TRUE(play.Type("\r"));
  const std::optional<int> pid = terminal.GamePid();
  ASSERT_TRUE(pid);
  // SIGKILL cannot be caught, so the program gets no chance to write or tidy up. What is found
  // afterwards must already have been in the file.
  ASSERT_EQ(kill(*pid, SIGKILL), 0);
  EXPECT_EQ(terminal.WaitForStatus(), 128 + SIGKILL);
  DealLog first = play.Model().log;
  // Keeps only the finished game, dropping whatever the model logged for the second one.
  first.resize(1);
  EXPECT_EQ(state.Contents(), LinesOf(first));
}

// A signal or a hang-up ends the second game; it goes in as not finished, also after a hang-up,
// which writes nothing on the terminal.
TEST(Record, AGameCutShortIsWrittenAsNotFinished) {
  for (int signal : {SIGTERM, SIGHUP}) {
    StateHome state;
    GameTerminal terminal(
        {.arguments = {"--deal", std::to_string(kChosenDeal)}, .environment = {state.Variable()}});
    Play play(terminal, {}, kChosenDeal);
    ASSERT_TRUE(FirstGame(play));
    ASSERT_TRUE(play.Type("y\r"));
    const std::optional<int> pid = terminal.GamePid();
    ASSERT_TRUE(pid);
    ASSERT_EQ(kill(*pid, signal), 0);
    // The status is 128 plus the signal number: 143 for SIGTERM and 129 for SIGHUP. Waiting for it
    // also means that the record is complete when it is read below.
    EXPECT_EQ(terminal.WaitForStatus(), 128 + signal);
    const DealLog log = play.Model().log;
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].result, DealResult::NotFinished);
    EXPECT_EQ(state.Contents(), LinesOf(log)) << "signal " << signal;
  }
}

// Another thread than the game's, such as the sound's keeper or the audio library's.
std::optional<pid_t> OtherThreadOf(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
      const pid_t tid = std::stoi(task.path().filename().string());
      if (tid != pid) {
        return tid;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

// A fault on a thread of the sound (a module cut short while in use): the terminal is given back,
// the game's thread keeps the game cut short and ends with the fault's status.
TEST(Record, AFaultOnAnotherThreadKeepsTheGameAndGivesTheTerminalBack) {
  StateHome state;
  GameTerminal terminal(
      {.arguments = {"--deal", std::to_string(kChosenDeal)}, .environment = {state.Variable()}});
  Play play(terminal, {}, kChosenDeal);
  ASSERT_TRUE(play.Shows());
  ASSERT_TRUE(play.Type("n\r"));  // the first cards' clicks start the sound's threads
  const std::optional<int> pid = terminal.GamePid();
  ASSERT_TRUE(pid);
  const std::optional<pid_t> other = OtherThreadOf(*pid);
  ASSERT_TRUE(other);
  ASSERT_EQ(syscall(SYS_tgkill, *pid, *other, SIGSEGV), 0);
  EXPECT_EQ(terminal.WaitForStatus(), 128 + SIGSEGV);
  EXPECT_TRUE(terminal.ShellRestored());
  const DealLog log = play.Model().log;
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(state.Contents(), LinesOf(log));
}

TEST(Record, ADamagedRecordIsReadAroundWithOneWarning) {
  StateHome state;
  const std::string won = "2026-12-20T10:00:00Z\t6223360\twon\twinnable\n";
  const std::string lost = "2026-12-21T10:00:00Z\t3\t2-left\twinnable\n";
  state.Write(won + std::string("\x00\xff\xfe garbage\x1b[2J\n", 16) + lost +
              "2026-12-21T10:05:00Z\t4\tov");
  const Finished stats = RunWithoutTerminal({state.Variable()}, {"--stats"});
  EXPECT_EQ(stats.status, 0);
  EXPECT_EQ(stats.out,
            "games: 2 played, 1 won (50 %)\n"
            "winning streak: 0 now, 1 best\n"
            "winnable deals lost: 1 (the last: 3)\n"
            "last deal played: 3\n"
            "\n"
            "won           ############################## 1\n"
            "2 cards left  ############################## 1\n");
  EXPECT_EQ(stats.err, "duo-drop: 2 lines of the record could not be read and were skipped\n");

  // A game played on top of the cut line gets a whole line of its own.
  {
    GameTerminal terminal(
        {.arguments = {"--deal", std::to_string(kChosenDeal)}, .environment = {state.Variable()}});
    Play play(terminal, {}, kChosenDeal);
    ASSERT_TRUE(FirstGame(play));
    play.Send("n\r");
    EXPECT_EQ(terminal.WaitForStatus(), 0);
  }
  const Finished after = RunWithoutTerminal({state.Variable()}, {"--stats"});
  EXPECT_EQ(after.out,
            "games: 3 played, 1 won (33 %)\n"
            "winning streak: 0 now, 1 best\n"
            "winnable deals lost: 2 (the last: 10951936, 3)\n"
            "last deal played: 10951936\n"
            "\n"
            "won            ############################## 1\n"
            "2 cards left   ############################## 1\n"
            "over the edge  ############################## 1\n");
  EXPECT_EQ(after.err, stats.err);
}

TEST(Record, StatsWithNoRecordAndWithAFailedWrite) {
  StateHome state;
  const Finished none = RunWithoutTerminal({state.Variable()}, {"--stats"});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "no games played yet\n");
  EXPECT_EQ(none.err, "");
  EXPECT_FALSE(std::filesystem::exists(state.path() + "/duo-drop")) << "reading makes nothing";

  // Both variables are set but empty, which must count as naming no directory.
  const Finished nowhere = RunWithoutTerminal({"XDG_STATE_HOME=", "HOME="}, {"--stats"});
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_EQ(nowhere.out, "");
  EXPECT_EQ(nowhere.err,
            "duo-drop: no record to read: neither XDG_STATE_HOME nor HOME names a directory\n");

  state.Write("2026-12-20T10:00:00Z\t1\twon\twinnable\n");
  // Writes to /dev/full fail with "No space left on device", so the program has to notice that its
  // output was lost and not exit with 0.
  const Finished full = RunWithoutTerminal({state.Variable()}, {"--stats"}, "/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "duo-drop: cannot write the statistics: No space left on device\n");
}

// The chart at the end of --stats: bars of block characters where the locale's characters are
// UTF-8, of '#' under --ascii or in another locale.
TEST(Record, StatsEndsWithAChartInTheLocalesCharacters) {
  StateHome state;
  std::string record;
  for (const char* outcome : {"won", "won", "8-left", "over-the-edge", "over-the-edge",
                              "over-the-edge", "over-the-edge", "not-finished"}) {
    record += std::string("2026-12-20T10:00:00Z\t42\t") + outcome + "\tunwinnable\n";
  }
  state.Write(record);
  const std::string summary =
      "games: 8 played, 2 won (25 %)\n"
      "winning streak: 0 now, 2 best\n"
      "winnable deals lost: 0\n"
      "last deal played: 42\n"
      "\n";
  struct Case {
    std::vector<std::string> environment;
    std::vector<std::string> arguments;
    std::string chart;
  };
  const std::string hashes =
      "won            ############### 2\n"
      "8 cards left   ######## 1\n"
      "over the edge  ############################## 4\n";
  const Case cases[] = {
      {{"LANG=C.UTF-8"},
       {"--stats"},
       "won            \u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588"
       "\u2588\u2588\u2588 2\n"
       "8 cards left   \u2588\u2588\u2588\u2588\u2588\u2588\u2588\u258C 1\n"
       "over the edge  " +
           [] {
             std::string bar;
             for (int i = 0; i < 30; ++i) {
               bar += "\u2588";
             }
             return bar;
           }() +
           " 4\n"},
      {{"LANG=C.UTF-8"}, {"--stats", "--ascii"}, hashes},
      {{"LANG=C"}, {"--stats"}, hashes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.environment) + testing::PrintToString(c.arguments));
    std::vector<std::string> environment = c.environment;
    environment.push_back(state.Variable());
    const Finished stats = RunWithoutTerminal(environment, c.arguments);
    EXPECT_EQ(stats.status, 0);
    EXPECT_EQ(stats.out, summary + c.chart);
    EXPECT_EQ(stats.err, "");
  }
}

// What is not a regular file in the record's place: --stats says so in one line and ends at
// once, whatever the file would do to a reader (a FIFO holds an open for ever, a device gives
// bytes without end).
TEST(Record, StatsRefusesWhatIsNotARegularFile) {
  StateHome state;
  std::filesystem::create_directories(state.path() + "/duo-drop");
  const std::string fifo = state.path() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a FIFO", [&] { mkfifo(state.history().c_str(), 0600); }},
      {"a link to a FIFO", [&] { std::filesystem::create_symlink(fifo, state.history()); }},
      {"a link to /dev/zero",
       [&] { std::filesystem::create_symlink("/dev/zero", state.history()); }},
      {"a link to /dev/urandom",
       [&] { std::filesystem::create_symlink("/dev/urandom", state.history()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(state.history());
    c.make();
    const Finished stats = RunWithoutTerminal({state.Variable()}, {"--stats"});
    EXPECT_EQ(stats.status, 1);
    EXPECT_EQ(stats.out, "");
    EXPECT_EQ(stats.err, "duo-drop: cannot read " + state.history() + ": not a regular file\n");
  }
}

// A record written by a later version, with a field more on each line and CR LF endings: its
// games are read as games.
TEST(Record, ALaterVersionsRecordIsReadAsGames) {
  StateHome state;
  state.Write(
      "2026-12-20T10:00:00Z\t6223360\twon\twinnable\tseconds=95\n"
      "2026-12-21T10:00:00Z\t3\t2-left\twinnable\tseconds=120\tundo=1\r\n"
      "2026-12-21T10:05:00Z\t4\tover-the-edge\tunwinnable\t\r\n");
  const Finished stats = RunWithoutTerminal({state.Variable()}, {"--stats"});
  EXPECT_EQ(stats.status, 0);
  EXPECT_EQ(stats.out,
            "games: 3 played, 1 won (33 %)\n"
            "winning streak: 0 now, 1 best\n"
            "winnable deals lost: 1 (the last: 3)\n"
            "last deal played: 4\n"
            "\n"
            "won            ############################## 1\n"
            "2 cards left   ############################## 1\n"
            "over the edge  ############################## 1\n");
  EXPECT_EQ(stats.err, "");
}

// The state directory's place is taken by a file: nothing can be made there, whoever runs it.
TEST(Record, AnUnwritableStateDirectoryStillPlaysAndSaysSoAfterTheExit) {
  StateHome state;
  const std::string blocked = state.path() + "/blocked";
  std::ofstream(blocked) << "a file, not a directory\n";
  GameTerminal terminal({.arguments = {"--deal", std::to_string(kChosenDeal)},
                         .environment = {"XDG_STATE_HOME=" + blocked}});
  Play play(terminal, {}, kChosenDeal);
  ASSERT_TRUE(FirstGame(play));
  play.Send("n\r");
  EXPECT_EQ(terminal.WaitForStatus(), 0);
  ASSERT_TRUE(terminal.ShellRestored());
  // The whole of stderr is compared, so the message must come exactly once and with nothing beside
  // it, though a game was played to its end.
  EXPECT_EQ(terminal.ReadFile("stderr"),
            "duo-drop: no record kept: cannot make " + blocked + "/duo-drop: Not a directory\n");
}

TEST(Record, NoRecordNeitherReadsNorWrites) {
  StateHome state;
  GameTerminal terminal({.arguments = {"--no-record", "--deal", std::to_string(kChosenDeal)},
                         .environment = {state.Variable()}});
  Play play(terminal, {}, kChosenDeal);
  ASSERT_TRUE(FirstGame(play));
  play.Send("n\r");
  EXPECT_EQ(terminal.WaitForStatus(), 0);
  // A finished game would normally have made this directory, so its absence shows that nothing was
  // written.
  EXPECT_FALSE(std::filesystem::exists(state.path() + "/duo-drop"));
  EXPECT_EQ(terminal.ReadFile("stderr"), "");
}

// Two programs brought to the last card of a game, then answered together.
TEST(Record, TwoProgramsEndingGamesTogetherKeepBothLines) {
  StateHome state;
  const Launch launch{.arguments = {"--deal", std::to_string(kChosenDeal)},
                      .environment = {state.Variable()}};
  GameTerminal one(launch);
  GameTerminal two(launch);
  Play playOne(one, {}, kChosenDeal);
  Play playTwo(two, {}, kChosenDeal);
  for (Play* play : {&playOne, &playTwo}) {
    ASSERT_TRUE(play->Shows());
    ASSERT_TRUE(play->Type("n\r"));
    // Asks the model whether one more Enter would end the game and stops just before it, leaving
    // each program a single key away from writing its line.
    while (!ModelShows(RunModel(play->keys() + "\r", kChosenDeal).screen, 17, 1, "Another game")) {
      ASSERT_TRUE(play->Type("\r"));
    }
  }
  // Sent through tmux directly, with no check of the first screen before the second key goes out,
  // so that the two writes fall close together.
  one.tmux().SendKeys({"Enter"});
  two.tmux().SendKeys({"Enter"});
  // Neither program has exited, so there is no status to wait for and the file itself is polled.
  const std::string text = state.WaitForLines(2);
  // The final Enter bypassed Play, so the full key sequence is run through the model afresh: "n",
  // then seven passes to the end of the first game.
  const std::string line = RecordLine(
      EntryFor(RunModel("n\r" + std::string(7, '\r'), kChosenDeal).log.at(0), kPaneTime));
  // Same deal, same keys and same clock give two identical lines, so the order of writing does not
  // matter, while a lost or mixed line would show.
  EXPECT_EQ(text, line + line);
}

}  // namespace
}  // namespace duo::e2e
