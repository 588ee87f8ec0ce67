/*
 * Checks what ParseCommandLine makes of an argument list and a NO_COLOR value. The tests go
 * through Parse and inspect the CommandLine it returns: the action to take, the options collected
 * on the way, the status, the message and the refused argument. Longer sets of cases are kept as
 * tables, one row a command line, with the arguments added to a failure so that the row can be
 * found. Refusal messages are compared whole, so rewording one in the parser means changing it
 * here too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "cli/usage.h"

namespace duo {
namespace {

using Action = CommandLine::Action;

// The arguments leave out the program's name, so an empty list is the bare command. A null noColor
// stands for NO_COLOR being unset, which is a separate input from an empty string.
CommandLine Parse(const std::vector<const char*>& arguments, const char* noColor = nullptr) {
  return ParseCommandLine(arguments, noColor);
}

// One row of the accepted table. There is no status column because an accepted line has to give 0,
// which the loop checks for each row.
struct Accepted {
  std::vector<const char*> arguments;
  const char* noColor;
  Action action;
  bool quiet;
  bool ascii;
  bool colour;
};

TEST(CommandLineTest, AcceptedCommandLines) {
  // NO_COLOR counts only when it is not empty: "" leaves colour on, while "0" turns it off just as
  // "1" does. Repeating a flag is harmless, a "--" at the end adds nothing, and --help wins over
  // an earlier --version. Options before --version are still recorded, so the last row has quiet
  // set.
  const Accepted cases[] = {
      {{}, nullptr, Action::Play, false, false, true},
      {{"--quiet"}, nullptr, Action::Play, true, false, true},
      {{"--ascii"}, nullptr, Action::Play, false, true, true},
      {{"--no-color"}, nullptr, Action::Play, false, false, false},
      {{"--no-color", "--quiet", "--ascii"}, nullptr, Action::Play, true, true, false},
      {{"--quiet", "--quiet"}, nullptr, Action::Play, true, false, true},
      {{}, "", Action::Play, false, false, true},
      {{}, "1", Action::Play, false, false, false},
      {{}, "0", Action::Play, false, false, false},
      {{"--ascii"}, "yes", Action::Play, false, true, false},
      {{"--"}, nullptr, Action::Play, false, false, true},
      {{"--quiet", "--"}, nullptr, Action::Play, true, false, true},
      {{"--help"}, nullptr, Action::Help, false, false, true},
      {{"--version"}, nullptr, Action::Version, false, false, true},
      {{"--version", "--help"}, nullptr, Action::Help, false, false, true},
      {{"--quiet", "--version"}, "1", Action::Version, true, false, false},
  };
  for (const Accepted& c : cases) {
    // Quotes around the value keep an empty NO_COLOR apart from an unset one in a failure's text.
    std::string shown = ::testing::PrintToString(c.arguments) +
                        " NO_COLOR=" + (c.noColor ? '"' + std::string(c.noColor) + '"' : "unset");
    CommandLine line = Parse(c.arguments, c.noColor);
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.options.quiet, c.quiet) << shown;
    EXPECT_EQ(line.options.ascii, c.ascii) << shown;
    EXPECT_EQ(line.options.colour, c.colour) << shown;
    EXPECT_EQ(line.status, 0) << shown;
  }
}

TEST(CommandLineTest, WindowAndPlainAreAskedForOnlyByTheirOptionsAndNeverTogether) {
  EXPECT_FALSE(Parse({}).options.window);
  EXPECT_FALSE(Parse({}).options.plain);
  EXPECT_TRUE(Parse({"--window"}).options.window);
  EXPECT_TRUE(Parse({"--quiet", "--window", "--ascii"}).options.window);
  EXPECT_TRUE(Parse({"--quiet", "--plain", "--deal", "4"}).options.plain);
  EXPECT_EQ(Parse({"--window=yes"}).action, Action::Fail);
  // The message puts '--window' first although '--plain' was typed first, so its order does not
  // follow the command line.
  const CommandLine both = Parse({"--plain", "--window"});
  EXPECT_EQ(both.action, Action::Fail);
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.message,
            "duo-drop: options '--window' and '--plain' exclude each other; see 'duo-drop "
            "--help'\n");
}

TEST(CommandLineTest, TheRecordIsKeptUnlessRefusedAndStatsOnlyReadIt) {
  EXPECT_TRUE(Parse({}).options.record);
  EXPECT_FALSE(Parse({"--no-record", "--quiet"}).options.record);
  EXPECT_EQ(Parse({"--no-record"}).action, Action::Play);
  EXPECT_EQ(Parse({"--stats"}).action, Action::Stats);
  // A deal number does not clash with --stats, and on the next line --help still takes over from
  // it.
  EXPECT_EQ(Parse({"--deal", "4", "--stats"}).action, Action::Stats);
  EXPECT_EQ(Parse({"--stats", "--help"}).action, Action::Help);
  const CommandLine both = Parse({"--stats", "--no-record"});
  EXPECT_EQ(both.action, Action::Fail);
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.message,
            "duo-drop: options '--stats' and '--no-record' exclude each other; see 'duo-drop "
            "--help'\n");
  EXPECT_EQ(Parse({"--stats=yes"}).action, Action::Fail);
}

TEST(CommandLineTest, WinnableAndDailyChooseTheDealsButNotWithADealAskedFor) {
  EXPECT_FALSE(Parse({}).options.winnable);
  EXPECT_FALSE(Parse({}).options.daily);
  const CommandLine both = Parse({"--daily", "--winnable", "--quiet"});
  EXPECT_TRUE(both.options.winnable);
  EXPECT_TRUE(both.options.daily);
  // A numbered deal may be combined with --winnable but not with --daily, which is refused below
  // even though --deal came first.
  const CommandLine dealt = Parse({"--winnable", "--deal=7"});
  EXPECT_TRUE(dealt.options.winnable);
  EXPECT_EQ(dealt.options.deal, 7u);
  const CommandLine clash = Parse({"--deal", "7", "--daily"});
  EXPECT_EQ(clash.action, Action::Fail);
  EXPECT_EQ(clash.status, 2);
  EXPECT_EQ(clash.message,
            "duo-drop: options '--daily' and '--deal' exclude each other; see 'duo-drop "
            "--help'\n");
  EXPECT_EQ(Parse({"--daily=2027-01-03"}).action, Action::Fail);
}

TEST(CommandLineTest, HelpAndVersionCarryTheirTexts) {
  EXPECT_EQ(Parse({"--help"}).message, UsageText());
  EXPECT_EQ(Parse({"--version"}).message, VersionText());
  // A line that leads to play has nothing to print, so its message must stay empty.
  EXPECT_TRUE(Parse({}).message.empty());
}

TEST(CommandLineTest, UsageNamesEveryOptionTheParserTakes) {
  std::string usage = UsageText();
  // A list kept by hand and matched as plain substrings: an option added to the parser is looked
  // for here only once it is added too.
  for (const char* option : {"--quiet", "--ascii", "--no-color", "--window", "--deal", "--help",
                             "--version", "NO_COLOR", "--stats", "--no-record", "--plain"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  // Searching backwards from position 0 can match only at the very start, so this is a test for a
  // prefix.
  EXPECT_EQ(usage.rfind("Usage: duo-drop", 0), 0u);
  EXPECT_EQ(usage.back(), '\n');
  // The deals it names are those the parser takes (DealTakesADecimalNumberInEitherForm).
  EXPECT_NE(usage.find("(0 to 16777215)"), std::string::npos);
}

TEST(CommandLineTest, DealTakesADecimalNumberInEitherForm) {
  struct Case {
    std::vector<const char*> arguments;
    std::optional<std::uint32_t> deal;
  };
  // The optional keeps "no deal asked for" apart from deal 0, which is a valid number. The
  // largest, 16777215, is 2^24 - 1, and leading zeros are allowed, so "007" is 7.
  const Case cases[] = {
      {{}, std::nullopt},
      {{"--deal", "0"}, 0},
      {{"--deal=42"}, 42},
      {{"--deal", "16777215"}, 16777215},
      {{"--deal=007"}, 7},
      {{"--quiet", "--deal", "5", "--ascii"}, 5},
      {{"--deal=1", "--deal", "2"}, 2},  // the last one counts, as with the flags
  };
  for (const Case& c : cases) {
    std::string shown = ::testing::PrintToString(c.arguments);
    CommandLine line = Parse(c.arguments);
    EXPECT_EQ(line.action, Action::Play) << shown;
    EXPECT_EQ(line.options.deal, c.deal) << shown;
  }
  CommandLine both = Parse({"--deal", "9", "--help"});
  EXPECT_EQ(both.action, Action::Help);
}

TEST(CommandLineTest, RefusedDealsNameTheOptionAndTheRange) {
  // 16777216 is one past the largest deal, and the long row of nines does not fit in 64 bits, so
  // it must be refused rather than wrapped into range. The word after --deal is taken as its value
  // even when it looks like an option, which is why "--deal" "--quiet" fails. A good deal does not
  // make up for a later bad one, as the last row shows.
  const std::vector<std::vector<const char*>> cases = {
      {"--deal"},
      {"--deal="},
      {"--deal", ""},
      {"--deal", "-1"},
      {"--deal", "+5"},
      {"--deal", "0x10"},
      {"--deal=ff"},
      {"--deal", "16777216"},
      {"--deal=99999999999999999999"},
      {"--deal", "12a"},
      {"--deal", "1 "},
      {"--deal", " 1"},
      {"--deal", "1.0"},
      {"--deal", "--quiet"},
      {"--quiet", "--deal"},
      {"--deal", "4", "--deal=x"},
  };
  for (const auto& arguments : cases) {
    std::string shown = ::testing::PrintToString(arguments);
    CommandLine line = Parse(arguments);
    EXPECT_EQ(line.action, Action::Fail) << shown;
    EXPECT_EQ(line.status, 2) << shown;
    EXPECT_EQ(line.message,
              "duo-drop: option '--deal' takes a deal number from 0 to 16777215; see 'duo-drop "
              "--help'\n")
        << shown;
    // The argument that gave the value, for the page to name and leave out.
    std::string refused;
    // Keeps the last match, since the last row has two: "--deal=x" is expected there, not the
    // "--deal" before it. Where the value is an argument of its own, as in "--deal" "-1", the
    // expected text is "--deal" and not "-1".
    for (const char* argument : arguments) {
      if (std::string_view(argument).starts_with("--deal")) {
        refused = argument;
      }
    }
    EXPECT_EQ(line.refused, refused) << shown;
  }
}

// The problem is only the middle of the message; the loop adds the program's name before it and
// the pointer to --help after it.
struct Refused {
  std::vector<const char*> arguments;
  std::string problem;
};

TEST(CommandLineTest, RefusedCommandLinesNameTheFirstBadArgument) {
  // The first bad argument is the one named, and a --help before it or a --version after it does
  // not save the line. An empty value still counts as a value, so "--help=" is refused. After "--"
  // nothing is read as an option, so even a second "--" is an unexpected argument. Control bytes
  // come out escaped: the newline in "a\nb" becomes the four characters \x0a, followed by the b.
  const Refused cases[] = {
      {{"--x"}, "unknown option '--x'"},
      {{"-q"}, "unknown option '-q'"},
      {{"-h"}, "unknown option '-h'"},
      {{"--QUIET"}, "unknown option '--QUIET'"},
      {{"--vers"}, "unknown option '--vers'"},
      {{"--no-colour"}, "unknown option '--no-colour'"},
      {{"---quiet"}, "unknown option '---quiet'"},
      {{"--quiet=yes"}, "option '--quiet' takes no value"},
      {{"--help="}, "option '--help' takes no value"},
      {{"--deals=5"}, "unknown option '--deals=5'"},
      {{"--", "--deal", "5"}, "unexpected argument '--deal'"},
      {{"--colour=none"}, "unknown option '--colour=none'"},
      {{"game"}, "unexpected argument 'game'"},
      {{"-"}, "unexpected argument '-'"},
      {{""}, "unexpected argument ''"},
      {{"--", "--quiet"}, "unexpected argument '--quiet'"},
      {{"--", "--"}, "unexpected argument '--'"},
      {{"--quiet", "--bad", "stray"}, "unknown option '--bad'"},
      {{"stray", "--bad"}, "unexpected argument 'stray'"},
      {{"--help", "--bad"}, "unknown option '--bad'"},
      {{"--bad", "--version"}, "unknown option '--bad'"},
      {{"--\x1b[2J"}, "unknown option '--\\x1b[2J'"},
      {{"a\nb\x7f"}, "unexpected argument 'a\\x0ab\\x7f'"},
  };
  for (const Refused& c : cases) {
    std::string shown = ::testing::PrintToString(c.arguments);
    // NO_COLOR is set for each row to show that it neither hides nor changes a refusal.
    CommandLine line = Parse(c.arguments, "1");
    EXPECT_EQ(line.action, Action::Fail) << shown;
    EXPECT_EQ(line.status, 2) << shown;
    EXPECT_EQ(line.message, "duo-drop: " + c.problem + "; see 'duo-drop --help'\n") << shown;
    // Stays empty for these problems, unlike for the bad deal numbers in the test above.
    EXPECT_EQ(line.refused, "") << shown;
  }
}

}  // namespace
}  // namespace duo
