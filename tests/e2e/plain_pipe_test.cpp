// The plain front as a script or a bot meets it: the built program on pipes, no terminal at all,
// each answer written only once its question has been read, and everything it writes compared
// line for line with the same game run on the fakes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/plain_rig.h"
#include "support/temp_dir.h"

extern char** environ;

namespace duo::e2e {
namespace {

constexpr auto kDeadline = std::chrono::seconds(30);

// Deal 7 with every even pair taken, a claim refused and a line refused on the way: one longer
// than the console takes, its keys beyond refused as typed ones are.
const std::vector<std::string> kDealSeven = {"y", "y", "7", "2", std::string(300, 'x'),
                                             "2", "",  "",  "",  "",
                                             "6", "5", "4", "",  "",
                                             "5", "4", "3", "",  "3",
                                             "",  "",  "4", "3", "2",
                                             "2", "",  "3", "",  "",
                                             "",  "5", "",  "",  "",
                                             "7", "",  "",  "",  "n"};

std::string Joined(const std::vector<std::string>& lines, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count && i < lines.size(); ++i) {
    text += lines[i] + "\n";
  }
  return text;
}

// The program on three pipes, in a state directory of its own.
class PipedGame {
 public:
  explicit PipedGame(std::vector<std::string> arguments) {
    directory_ = test::MakeTempDirectory("duo-plain");
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8",
                                            "XDG_STATE_HOME=" + directory_, "TERM=xterm"};
    arguments.insert(arguments.begin(), DUO_DROP_BINARY);
    int in[2], out[2], err[2];
    EXPECT_EQ(pipe2(in, O_CLOEXEC) | pipe2(out, O_CLOEXEC) | pipe2(err, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<char*> argv, envp;
    for (std::string& a : arguments) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    for (std::string& e : environment) {
      envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    input_ = in[1];
    output_ = out[0];
    errors_ = err[0];
    signal(SIGPIPE, SIG_IGN);  // an answer to a program that has gone fails, and says so
  }
  ~PipedGame() {
    CloseInput();
    close(output_);
    close(errors_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::filesystem::remove_all(directory_);
  }

  // The next whole line the program writes, or nothing at its end (or after the deadline).
  std::optional<std::string> Line() {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    for (;;) {
      if (const auto end = read_.find('\n'); end != std::string::npos) {
        std::string line = read_.substr(0, end);
        read_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd watched{output_, POLLIN, 0};
      if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
        timedOut = true;
        return std::nullopt;
      }
      char bytes[4096];
      const ssize_t got = read(output_, bytes, sizeof bytes);
      if (got <= 0) {
        return std::nullopt;
      }
      all.append(bytes, static_cast<std::size_t>(got));
      read_.append(bytes, static_cast<std::size_t>(got));
    }
  }
  void Answer(const std::string& line) { Write(line + "\n"); }
  void Write(const std::string& text) {
    EXPECT_EQ(write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void Signal(int signal) { kill(pid_, signal); }
  void CloseInput() {
    if (input_ >= 0) {
      close(input_);
      input_ = -1;
    }
  }
  int Status() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string Errors() {
    std::string text;
    char bytes[4096];
    ssize_t got = 0;
    while ((got = read(errors_, bytes, sizeof bytes)) > 0) {
      text.append(bytes, static_cast<std::size_t>(got));
    }
    return text;
  }
  std::string Record() const {
    std::ifstream file(directory_ + "/duo-drop/history");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::string all;  // every byte written on standard output
  bool timedOut = false;

 private:
  std::string directory_;
  pid_t pid_ = -1;
  int input_ = -1, output_ = -1, errors_ = -1;
  std::string read_;
};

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
    EXPECT_EQ(game.all.find('\x1b'), std::string::npos) << "an escape byte";
    EXPECT_EQ(game.Status(), 0);
    EXPECT_EQ(game.Errors(), c.errors);
    EXPECT_TRUE(game.Record().ends_with("\t7\t8-left\tunwinnable\n")) << game.Record();
  }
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
  for (const SaidCase& c : cases) {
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
  }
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
// line written but after a hang-up.
TEST(PlainPipe, AnEndingSignalMidGame) {
  struct Case {
    int signal;
    const char* lastLine;
  };
  for (const Case& c : {Case{SIGINT, "deal 7: not finished"}, Case{SIGHUP, "pair or pass?"}}) {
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
  }
}

}  // namespace
}  // namespace duo::e2e
