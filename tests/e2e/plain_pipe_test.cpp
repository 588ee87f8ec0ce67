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

// What a caller may change of the program's start: more of the environment, and a standard
// descriptor left closed (-1 for none).
struct Surroundings {
  std::vector<std::string> environment;
  int closed = -1;
};

// The program on three pipes, in a state directory of its own.
class PipedGame {
 public:
  explicit PipedGame(std::vector<std::string> arguments, const Surroundings& around = {}) {
    directory_ = test::MakeTempDirectory("duo-plain");
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8",
                                            "XDG_STATE_HOME=" + directory_, "TERM=xterm"};
    environment.insert(environment.end(), around.environment.begin(), around.environment.end());
    arguments.insert(arguments.begin(), DUO_DROP_BINARY);
    int in[2], out[2], err[2];
    EXPECT_EQ(pipe2(in, O_CLOEXEC) | pipe2(out, O_CLOEXEC) | pipe2(err, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    if (around.closed >= 0) {
      posix_spawn_file_actions_addclose(&actions, around.closed);
    }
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
    CloseOutput();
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
  void Answer(const std::string& line) {
    const std::string text = line + "\n";
    EXPECT_EQ(write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void Signal(int signal) { kill(pid_, signal); }
  void CloseInput() {
    if (input_ >= 0) {
      close(input_);
      input_ = -1;
    }
  }
  // As `| head` does once it has its lines.
  void CloseOutput() {
    if (output_ >= 0) {
      close(output_);
      output_ = -1;
    }
  }
  int Status() {
    if (timedOut) {
      kill(pid_, SIGKILL);  // it hangs: a status it would never give ends the test
    }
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
  for (const Case& c : cases) {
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
