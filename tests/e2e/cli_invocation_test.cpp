// The command line as a new user meets it: the built program run with a plain environment,
// its two output streams and its exit status read apart.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "support/process.h"
#include "window_game.h"
#include "xvfb_server.h"

namespace {

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;
};

// Where standard output goes: a pipe read by the test, a full disk, or nowhere (closed).
enum class Out { Pipe, Full, Closed };

// Standard input is /dev/null, as from a script.
Outcome RunDuoDrop(std::vector<std::string> arguments, std::vector<std::string> environment = {},
                   Out out_to = Out::Pipe) {
  environment.insert(environment.end(), {"PATH=/usr/bin:/bin", "TERM=xterm", "LANG=C.UTF-8"});
  arguments.insert(arguments.begin(), DUO_DROP_BINARY);
  const duo::test::Stream out = out_to == Out::Pipe   ? duo::test::kPipe
                                : out_to == Out::Full ? duo::test::FileStream("/dev/full")
                                                      : duo::test::kClosed;
  const duo::test::Finished run = duo::test::RunToEnd(
      {.command = {.argv = arguments, .environment = environment, .onlyThisEnvironment = true},
       .out = out});
  return {run.out, run.err, run.status.value_or(-1)};
}

TEST(CommandLineE2E, HelpShowsUsageOnStdout) {
  Outcome run = RunDuoDrop({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.rfind("Usage: duo-drop", 0), 0u) << run.out;
  for (const char* option : {"--quiet", "--ascii", "--no-color", "--version", "Ctrl-C"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

TEST(CommandLineE2E, VersionComesFromTheBuildWithTheCopyrightAndTheLicence) {
  Outcome run = RunDuoDrop({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "duo-drop " DUO_DROP_VERSION
                     "\n"
                     "Copyright (C) 2026 the DUO-DROP developers.\n"
                     "License MIT: <https://opensource.org/license/mit>.\n"
                     "This is free software: you are free to change and redistribute it.\n"
                     "There is NO WARRANTY, to the extent permitted by law.\n");
}

// Output that cannot be written is one line on stderr and status 1, never a silent success.
TEST(CommandLineE2E, WriteErrorsAreOneLineOnStderrWithStatus1) {
  const std::string full = std::string("duo-drop: write error: ") + std::strerror(ENOSPC) + "\n";
  const std::string closed = std::string("duo-drop: write error: ") + std::strerror(EBADF) + "\n";
  struct Case {
    std::vector<std::string> arguments;
    Out out;
    std::string line;
  };
  const Case cases[] = {
      {{"--help"}, Out::Full, full},
      {{"--help"}, Out::Closed, closed},
      {{"--version"}, Out::Full, full},
      {{"--version"}, Out::Closed, closed},
  };
  for (const Case& c : cases) {
    Outcome run = RunDuoDrop(c.arguments, {}, c.out);
    std::string shown = c.arguments[0] + (c.out == Out::Full ? " >/dev/full" : " >&-");
    EXPECT_EQ(run.status, 1) << shown;
    EXPECT_EQ(run.err, c.line) << shown;
  }
}

// The deal lines at the exit, from a game in the window (the terminal's game needs its standard
// output on the terminal), to a full disk.
TEST(CommandLineE2E, DealLinesThatCannotBeWrittenEndWithStatus1) {
  duo::e2e::XvfbServer server{800, 600};
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  duo::e2e::WindowGame game(
      {.arguments = {"--deal", "42"}, .display = server.display(), .output = "/dev/full"});
  ASSERT_TRUE(game.FindWindow()) << game.Errors();
  duo::e2e::WindowPlay play(game, 42);
  ASSERT_TRUE(play.Type("n\r"));  // no instructions: deal 42 begins
  game.Close();
  EXPECT_EQ(game.WaitForStatus(), 1);
  EXPECT_EQ(game.Errors(), std::string("duo-drop: write error: ") + std::strerror(ENOSPC) + "\n");
}

TEST(CommandLineE2E, BadUsageIsOneLineOnStderrWithStatus2) {
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  };
  const Case cases[] = {
      {{"--colour"}, "duo-drop: unknown option '--colour'; see 'duo-drop --help'\n"},
      {{"-h"}, "duo-drop: unknown option '-h'; see 'duo-drop --help'\n"},
      {{"--quiet", "easy"}, "duo-drop: unexpected argument 'easy'; see 'duo-drop --help'\n"},
      {{"--help", "--bogus"}, "duo-drop: unknown option '--bogus'; see 'duo-drop --help'\n"},
      {{"--deal", "0x10"},
       "duo-drop: option '--deal' takes a deal number from 0 to 16777215; see 'duo-drop --help'\n"},
  };
  for (const Case& c : cases) {
    Outcome run = RunDuoDrop(c.arguments);
    EXPECT_EQ(run.status, 2) << c.line;
    EXPECT_EQ(run.out, "") << c.line;
    EXPECT_EQ(run.err, c.line);
  }
}

// Accepted options go on to the game: with standard input from /dev/null it plays in plain text
// until its input ends at the first question, and ends with status 1, not with a usage error.
TEST(CommandLineE2E, AcceptedOptionsReachTheGame) {
  const std::vector<std::string> commandLines[] = {
      {}, {"--"}, {"--quiet", "--ascii", "--no-color"}, {"--deal", "42"}, {"--plain"}};
  for (const auto& arguments : commandLines) {
    Outcome run = RunDuoDrop(arguments, {"NO_COLOR=1", "XDG_STATE_HOME=/nonexistent"});
    std::string shown = ::testing::PrintToString(arguments);
    EXPECT_EQ(run.status, 1) << shown;
    EXPECT_TRUE(run.out.starts_with("The Solitaire Game of DUO-DROP\n")) << shown << run.out;
    EXPECT_TRUE(run.out.ends_with("Need Instructions (Y/N) ?\n")) << shown << run.out;
    EXPECT_EQ(run.err.rfind("duo-drop: ", 0), 0u) << shown << run.err;
    EXPECT_NE(run.err.find("duo-drop: the input ended before the game did\n"), std::string::npos)
        << shown << run.err;
    EXPECT_EQ(run.err.find("--help"), std::string::npos) << shown << run.err;
  }
}

}  // namespace
