// The plain front as a script or a bot meets it: the built program on pipes, no terminal at all,
// each answer written only once its question has been read, and everything it writes compared
// line for line with the same game run on the fakes.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "play/deal_choice.h"
#include "play/winnable.h"
#include "support/game_scripts.h"
#include "support/plain_rig.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace duo::e2e {
namespace {

constexpr auto kDeadline = std::chrono::seconds(30);

// Deal 7 with every even pair taken, a claim refused and a line refused on the way: one longer
// than the console takes, its keys beyond refused as typed ones are.
const std::vector<std::string> kDealSeven = test::DealSevenAnswers(std::string(300, 'x'));

std::string Joined(const std::vector<std::string>& lines, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count && i < lines.size(); ++i) {
    text += lines[i] + "\n";
  }
  return text;
}

// What a caller may change of the program's start: more of the environment, and a standard
// descriptor left closed (-1 for none).
struct Surroundings {
  std::vector<std::string> environment;
  int closed = -1;
};

// The program on three pipes, in a state directory of its own.
class PipedGame {
 public:
  explicit PipedGame(std::vector<std::string> arguments, const Surroundings& around = {})
      : directory_(test::MakeTempDirectory("duo-plain")),
        process_(Start(arguments, directory_, around)) {}
  ~PipedGame() {
    process_.reset();
    std::filesystem::remove_all(directory_);
  }
  PipedGame(const PipedGame&) = delete;
  PipedGame& operator=(const PipedGame&) = delete;

  // The next whole line the program writes, or nothing at its end (or after the deadline).
  std::optional<std::string> Line() {
    std::optional<std::string> line = process_->Line(kDeadline.count());
    timedOut = timedOut || (!line && !process_->OutputEnded());
    return line;
  }
  void Answer(const std::string& line) { Write(line + "\n"); }
  void Write(const std::string& text) { EXPECT_TRUE(process_->Write(text)); }
  void Signal(int signal) { process_->Signal(signal); }
  void CloseInput() { process_->CloseInput(); }
  // As `| head` does once it has its lines.
  void CloseOutput() { process_->CloseOutput(); }
  int Status() { return process_->Wait(kDeadline.count()).value_or(-1); }
  std::string Errors() {
    process_->ReadToEnd(kDeadline.count());
    return process_->Errors();
  }
  std::string Record() const {
    std::ifstream file(directory_ + "/duo-drop/history");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // Every byte written on standard output so far.
  const std::string& All() const { return process_->Output(); }

  bool timedOut = false;

 private:
  static test::Process::Start Start(std::vector<std::string> arguments,
                                    const std::string& directory, const Surroundings& around) {
    arguments.insert(arguments.begin(), DUO_DROP_BINARY);
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8",
                                            "XDG_STATE_HOME=" + directory, "TERM=xterm"};
    environment.insert(environment.end(), around.environment.begin(), around.environment.end());
    test::Process::Start start{
        .command = {.argv = arguments, .environment = environment, .onlyThisEnvironment = true},
        .in = test::kPipe};
    test::Stream* const streams[] = {&start.in, &start.out, &start.err};
    if (around.closed >= 0 && around.closed < 3) {
      *streams[around.closed] = test::kClosed;
    }
    return start;
  }

  std::string directory_;
  std::optional<test::Process> process_;
};

// Checks each case at once, each on a thread of its own: the games keep their own pace (their
// tones and holds are real time, also under --quiet), so side by side they take the longest
// one's time rather than the sum.
template <typename Case, std::size_t N, typename Check>
void EachAtOnce(const Case (&cases)[N], const Check& check) {
  std::vector<std::thread> threads;
  for (const Case& c : cases) {
    threads.emplace_back([&check, &c] { check(c); });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
}

// Plays `answers` one at a time, each written once a question (or the cue) has been read, up to
// `answered` of them; then closes the input. Returns every line read.
std::vector<std::string> Converse(PipedGame& game, const std::vector<std::string>& answers,
                                  std::size_t answered) {
  std::vector<std::string> lines;
  std::size_t next = 0;
  while (std::optional<std::string> line = game.Line()) {
    lines.push_back(*line);
    if (line->ends_with("?") && next < answered) {
      game.Answer(answers[next++]);
      if (next == answered) {
        game.CloseInput();
      }
    }
  }
  EXPECT_FALSE(game.timedOut) << "waited with no question written; after:\n"
                              << Joined(lines, lines.size());
  EXPECT_EQ(next, answered) << "answers left unasked";
  return lines;
}

std::string ScriptOf(const std::vector<std::string>& answers, std::size_t count) {
  return Joined(answers, count);
}

TEST(PlainPipe, AWholeGameAsOnTheFakesWithTheExitLineAndTheRecord) {
  struct Case {
    std::vector<std::string> arguments;
    std::string errors;
  };
  const Case cases[] = {
      {{"--plain", "--quiet", "--deal", "7"}, ""},
      // Not asked for, and no display: chosen by itself, and said so.
      {{"--quiet", "--deal", "7"},
       "duo-drop: playing in plain text, since standard input is not a terminal\n"},
  };
  const std::vector<std::string> expected =
      test::PlainOutputOnFakes(7, ScriptOf(kDealSeven, kDealSeven.size()));
  ASSERT_EQ(expected.back(), "deal 7: lost, 8 cards left");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    PipedGame game(c.arguments);
    const std::vector<std::string> lines = Converse(game, kDealSeven, kDealSeven.size());
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(game.All().find('\x1b'), std::string::npos) << "an escape byte";
    EXPECT_EQ(game.Status(), 0);
    EXPECT_EQ(game.Errors(), c.errors);
    EXPECT_TRUE(game.Record().ends_with("\t7\t8-left\tunwinnable\n")) << game.Record();
  }
}

// The answers of a player who takes every even pair but those after the cards in `passed`: no to
// the instructions, a line for each pair question, no to another game.
std::vector<std::string> TakingAllBut(std::uint32_t deal, const std::set<int>& passed) {
  std::vector<std::string> answers = {"n"};
  std::vector<int> row;
  int card = 0;
  for (int value : DealtValues(deal)) {
    ++card;
    if (row.size() == 8) {
      break;  // over the edge
    }
    row.push_back(value);
    if (row.size() < 2) {
      continue;
    }
    const bool even = (row[row.size() - 1] + row[row.size() - 2]) % 2 == 0;
    if (even && !passed.contains(card)) {
      answers.push_back(std::to_string(row.size()));
      row.resize(row.size() - 2);
    } else {
      answers.emplace_back("");
    }
  }
  answers.emplace_back("n");
  return answers;
}

// Scripted games through the pipe: where a winnable deal's win slipped away, for several cards
// (two passes that both lose it name the first); a won game, a lost deal that no answers win and
// the deal of the day say no such thing.
TEST(PlainPipe, TheExitLineSaysWhereTheWinSlippedAway) {
  ASSERT_TRUE(DealWinnable(5));
  ASSERT_FALSE(DealWinnable(7));
  const std::int64_t today = DayOf(std::time(nullptr));
  const std::uint32_t daily = DealOfTheDay(today);
  struct Case {
    std::uint32_t deal;
    bool daily;  // asked for by --daily, not by --deal
    std::vector<std::string> answers;
    std::string exitLine;
  };
  const Case cases[] = {
      {5, false, TakingAllBut(5, {10}),
       "deal 5: lost over the edge (it could have been won: the pair at card 10 was passed)"},
      {5, false, TakingAllBut(5, {17}),
       "deal 5: lost over the edge (it could have been won: the pair at card 17 was passed)"},
      {5, false, TakingAllBut(5, {22}),
       "deal 5: lost over the edge (it could have been won: the pair at card 22 was passed)"},
      {5, false, TakingAllBut(5, {17, 10}),
       "deal 5: lost over the edge (it could have been won: the pair at card 10 was passed)"},
      {5, false, TakingAllBut(5, {}), "deal 5: won"},
      {7, false, TakingAllBut(7, {}), "deal 7: lost, 8 cards left"},
      {daily, true, TakingAllBut(daily, {}),
       "deal " + std::to_string(daily) + ": won (the deal of " + DayText(today) + ")"},
  };
  EachAtOnce(cases, [&](const Case& c) {
    SCOPED_TRACE(c.exitLine);
    PipedGame game(
        c.daily ? std::vector<std::string>{"--plain", "--quiet", "--daily"}
                : std::vector<std::string>{"--plain", "--quiet", "--deal", std::to_string(c.deal)});
    const std::vector<std::string> lines = Converse(game, c.answers, c.answers.size());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.exitLine);
    // The game as on the fakes, but for the exit line: there it is the deal asked for by number.
    std::vector<std::string> expected =
        test::PlainOutputOnFakes(c.deal, ScriptOf(c.answers, c.answers.size()));
    expected.back() = c.exitLine;
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(game.Status(), 0);
    // The words say it too, after the outcome, as the exit line does.
    const std::size_t note = c.exitLine.find("it could have been won");
    const bool said =
        std::find(lines.begin(), lines.end() - 1,
                  note == std::string::npos
                      ? std::string("it could have been won")
                      : c.exitLine.substr(note, c.exitLine.size() - note - 1)) != lines.end() - 1;
    EXPECT_EQ(said, note != std::string::npos);
  });
}

// What a listener must hear through a real pipe, whatever the screen did meanwhile: each case
// the whole input written ahead, and the lines it must say in a row, in order.
struct SaidCase {
  const char* name;
  std::string deal;
  std::string input;
  std::vector<std::vector<std::string>> runs;  // each a run of lines said one after another
};

std::string Repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) {
    text += line;
  }
  return text;
}

// A line of a run; one ending in "*" stands for every line that begins with the rest.
bool Matches(const std::string& line, const std::string& expected) {
  return expected.ends_with('*') ? line.starts_with(expected.substr(0, expected.size() - 1))
                                 : line == expected;
}

// Where `run` stands in `lines` from `from` on, or npos.
std::size_t Find(const std::vector<std::string>& lines, const std::vector<std::string>& run,
                 std::size_t from) {
  for (std::size_t i = from; i + run.size() <= lines.size(); ++i) {
    if (std::equal(run.begin(), run.end(), lines.begin() + static_cast<std::ptrdiff_t>(i),
                   [](const std::string& e, const std::string& l) { return Matches(l, e); })) {
      return i;
    }
  }
  return std::string::npos;
}

std::vector<std::string> RefusedThenAsked(int times) {
  std::vector<std::string> run;
  for (int i = 0; i < times; ++i) {
    run.insert(run.end(), {"Redo from start", "EVEN PAIR (Last number) ?"});
  }
  return run;
}

const std::string kPair = "EVEN PAIR (Last number) ?";
const std::string kAnother = "Another game (Y/N) ?";

TEST(PlainPipe, SaysEachThingThatHappensWhateverTheScreenDid) {
  const std::string pass7 = Repeated("\n", 7);
  const std::string deal7 = ScriptOf(kDealSeven, kDealSeven.size() - 1);
  const SaidCase cases[] = {
      {"four refusals at one question, then the table",
       "4711",
       "N\n" + Repeated("x\n", 4) + "?\n\n",
       {RefusedThenAsked(4),
        {"ten of hearts, place 1", "three of clubs, place 2", "38 left", kPair}}},
      {"ten refusals at one question, then the table",
       "4711",
       "N\n" + Repeated("x\n", 10) + "?\n\n",
       {RefusedThenAsked(10),
        {"ten of hearts, place 1", "three of clubs, place 2", "38 left", kPair}}},
      {"the same refusal three times",
       "4711",
       "N\nabc\nabc\nabc\n",
       {{kPair, "Redo from start", kPair, "Redo from start", kPair, "Redo from start", kPair}}},
      {"answers of 150, 200 and 255 characters",
       "4711",
       "N\n" + std::string(150, 'x') + "\n" + std::string(200, 'x') + "\n" + std::string(255, 'x') +
           "\n" + std::string(199, '0') + "9\n",
       {RefusedThenAsked(3), {"WE DON'T HAVE A  9", "refused", kPair}}},
      {"a new game after going over the edge",
       "42",
       "N\n" + pass7 + "Y\n",
       {{"ace of diamonds goes over the edge; 31 left", "OVER THE EDGE -- LOSER --", kAnother,
         "game 2, deal *"}}},
      {"a new game after a loss with cards left",
       "7",
       deal7 + "Y\n",
       {{"LAST CARD -- LOSER --", "8 cards left", kAnother, "game 2, deal *"}}},
      {"? at every question",
       "42",
       "?\nY\n?\nY\n?\n" + pass7 + "?\nN\n",
       {{"Need Instructions (Y/N) ?", "Need Instructions (Y/N) ?"},
        {"READY TO PLAY (Y/N) ?", "READY TO PLAY (Y/N) ?", "game 1, deal 42"},
        {"ace of spades, place 1", "ten of clubs, place 2", "38 left", kPair},
        {kAnother, "ace of spades, place 1", "ten of clubs, place 2", "nine of clubs, place 3",
         "nine of spades, place 4", "seven of hearts, place 5", "ace of hearts, place 6",
         "six of hearts, place 7", "four of spades, place 8", "31 left", kAnother}}},
      {"the new lines",
       "7",
       "Y\nY\n2\n2\n0\n1000\n\n\n6\n?\n",
       {{"The computer deals the cards, one at a time, in a row which has a possible length of "
         "eight cards."},
        {"game 1, deal 7", "six of clubs, place 1; 39 left"},
        {"places 1 and 2 taken away; the table is empty"},
        {"pair or pass?", "passed", "three of hearts, place 3; 33 left", "pair or pass?", "passed",
         "ten of diamonds, place 4; 32 left", "pair or pass?", "three of clubs, place 5; 31 left"},
        {"places 5 and 6 taken away; ten of diamonds is last, place 4"},
        {"pair or pass?", "seven of clubs, place 1", "ten of clubs, place 2",
         "three of hearts, place 3", "ten of diamonds, place 4", "ten of hearts, place 5",
         "29 left", kPair}}},
  };
  EachAtOnce(cases, [&](const SaidCase& c) {
    SCOPED_TRACE(c.name);
    PipedGame game({"--plain", "--quiet", "--no-record", "--deal", c.deal});
    game.Answer(c.input.substr(0, c.input.size() - 1));  // Answer adds the last line feed
    game.CloseInput();
    std::vector<std::string> lines;
    while (std::optional<std::string> line = game.Line()) {
      lines.push_back(*line);
    }
    std::size_t at = 0;
    for (const std::vector<std::string>& run : c.runs) {
      at = Find(lines, run, at);
      if (at == std::string::npos) {
        ADD_FAILURE() << "never said in a row:\n"
                      << Joined(run, run.size()) << "in:\n"
                      << Joined(lines, lines.size());
        break;
      }
    }
    for (const std::string& line : lines) {
      // Card art, the banner, the count row, a typed echo or a refusal merged into another line.
      EXPECT_EQ(line.find_first_of("\xe2\x96"), std::string::npos) << line;
      EXPECT_FALSE(line.starts_with("There are")) << line;
      EXPECT_EQ(line.find("xxx"), std::string::npos) << line;
      EXPECT_EQ(line.find("000"), std::string::npos) << line;
      EXPECT_FALSE(line.find("LOSER --") != std::string::npos && !line.ends_with("LOSER --"))
          << line;
    }
  });
}

// A bot that ends its answers with CR alone, or CR LF, and waits for each question before it
// answers, plays the same game as one that ends them with LF.
TEST(PlainPipe, EveryLineEndAnswersAtOnce) {
  const std::vector<std::string> answers = {"N", "", "", "", "", "", "", "", "N"};
  const std::vector<std::string> expected =
      test::PlainOutputOnFakes(42, ScriptOf(answers, answers.size()));
  for (const std::string end : {"\r", "\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    PipedGame game({"--plain", "--quiet", "--no-record", "--deal", "42"});
    std::vector<std::string> lines;
    std::size_t next = 0;
    while (std::optional<std::string> line = game.Line()) {
      lines.push_back(*line);
      if (line->ends_with("?") && next < answers.size()) {
        game.Write(answers[next++] + end);
      }
    }
    ASSERT_FALSE(game.timedOut) << Joined(lines, lines.size());
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(game.Status(), 0);
  }
}

// The input ends mid-game: one line on stderr, the game kept as not finished, and the status the
// terminal front gives when its input ends.
TEST(PlainPipe, InputEndingMidGame) {
  constexpr std::size_t kAnswered = 12;
  PipedGame game({"--plain", "--quiet", "--deal", "7"});
  const std::vector<std::string> lines = Converse(game, kDealSeven, kAnswered);
  EXPECT_EQ(lines, test::PlainOutputOnFakes(7, ScriptOf(kDealSeven, kAnswered)));
  EXPECT_EQ(lines.back(), "deal 7: not finished");
  EXPECT_EQ(game.Status(), 1);
  EXPECT_EQ(game.Errors(), "duo-drop: the input ended before the game did\n");
  EXPECT_TRUE(game.Record().ends_with("\t7\tnot-finished\tunwinnable\n")) << game.Record();
}

// An ending signal mid-game, as at a terminal: 128 + N, the game kept as not finished, its exit
// line written but after a hang-up. Every signal whose default ends a process ends it so.
TEST(PlainPipe, AnEndingSignalMidGame) {
  struct Case {
    int signal;
    const char* lastLine;
  };
  constexpr const char* kExitLine = "deal 7: not finished";
  const Case cases[] = {
      {SIGINT, kExitLine},   {SIGHUP, "pair or pass?"}, {SIGTERM, kExitLine},
      {SIGQUIT, kExitLine},  {SIGUSR1, kExitLine},      {SIGUSR2, kExitLine},
      {SIGALRM, kExitLine},  {SIGVTALRM, kExitLine},    {SIGPROF, kExitLine},
      {SIGXCPU, kExitLine},  {SIGXFSZ, kExitLine},      {SIGIO, kExitLine},
      {SIGPWR, kExitLine},   {SIGSTKFLT, kExitLine},    {SIGRTMIN, kExitLine},
      {SIGRTMAX, kExitLine},
  };
  EachAtOnce(cases, [&](const Case& c) {
    SCOPED_TRACE(c.signal);
    PipedGame game({"--plain", "--quiet", "--deal", "7"});
    std::vector<std::string> lines;
    std::size_t next = 0;
    while (std::optional<std::string> line = game.Line()) {
      lines.push_back(*line);
      if (line->ends_with("?")) {
        if (*line == "pair or pass?") {
          game.Signal(c.signal);
        } else {
          game.Answer(kDealSeven[next++]);
        }
      }
    }
    EXPECT_EQ(lines.back(), c.lastLine);
    EXPECT_EQ(game.Status(), 128 + c.signal);
    EXPECT_EQ(game.Errors(), "");
    EXPECT_TRUE(game.Record().ends_with("\t7\tnot-finished\tunwinnable\n")) << game.Record();
  });
}

// A standard descriptor closed is never given to anything else: a closed input is an ended one,
// a closed output fails as it always did, a closed stderr takes nothing of the game.
TEST(PlainPipe, AClosedStandardDescriptor) {
  struct Case {
    int closed;
    std::vector<std::string> arguments;
    int status;
    std::string errors;
    std::string lastLine;
  };
  constexpr const char* kInputEnded = "duo-drop: the input ended before the game did\n";
  const std::vector<std::string> plain = {"--plain", "--quiet", "--deal", "7"};
  const Case cases[] = {
      {0, plain, 1, kInputEnded, "Need Instructions (Y/N) ?"},
      // No front asked for: the terminal's is not to be had, nor a window without a display.
      {0,
       {"--quiet", "--deal", "7"},
       1,
       "duo-drop: playing in plain text, since standard input is not a terminal\n"
       "duo-drop: the input ended before the game did\n",
       "Need Instructions (Y/N) ?"},
      {1, plain, 1, "duo-drop: cannot write the game's lines: Bad file descriptor\n", ""},
      {2, plain, 1, "", "deal 7: not finished"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closed);
    PipedGame game(c.arguments, {{}, c.closed});
    if (c.closed != 0) {
      game.Answer("n");
    }
    game.CloseInput();
    std::string last;
    while (std::optional<std::string> line = game.Line()) {
      last = *line;
    }
    EXPECT_FALSE(game.timedOut);
    EXPECT_EQ(last, c.lastLine);
    EXPECT_EQ(game.Status(), c.status);
    EXPECT_EQ(game.Errors(), c.errors);
  }
}

// Answers from a pipe are a script's, even on a desktop: plain text, not a window.
TEST(PlainPipe, AnInputPipeWithADisplayNamed) {
  PipedGame game({"--quiet", "--deal", "7"}, {{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0"}, -1});
  game.Answer("n");
  game.CloseInput();
  std::optional<std::string> first = game.Line();
  while (game.Line()) {
  }
  EXPECT_EQ(first, "The Solitaire Game of DUO-DROP");
  EXPECT_EQ(game.Status(), 1);
  EXPECT_EQ(game.Errors(),
            "duo-drop: playing in plain text, since standard input is not a terminal\n"
            "duo-drop: the input ended before the game did\n");
}

// The reader goes (`| head`) mid-game: the next line fails with EPIPE, which ends the run as
// SIGPIPE would, silently, with the game kept.
TEST(PlainPipe, AReaderGoneMidGame) {
  PipedGame game({"--plain", "--quiet", "--deal", "7"});
  std::size_t next = 0;
  while (std::optional<std::string> line = game.Line()) {
    if (*line == "pair or pass?") {
      game.CloseOutput();
      game.Answer("");
      break;
    }
    if (line->ends_with("?")) {
      game.Answer(kDealSeven[next++]);
    }
  }
  EXPECT_EQ(game.Status(), 128 + SIGPIPE);
  EXPECT_EQ(game.Errors(), "");
  EXPECT_TRUE(game.Record().ends_with("\t7\tnot-finished\tunwinnable\n")) << game.Record();
}

}  // namespace
}  // namespace duo::e2e
