#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "play/deal_log.h"
#include "terminal/title.h"

// After the program's headers, whose names term.h's macros would rewrite.
#include <curses.h>
#include <term.h>

namespace duo {
namespace {

TitleFacts Term(std::string_view term) {
  TitleFacts facts;
  facts.term = term;
  return facts;
}

TitleFacts WithStatusLine(std::string_view term, std::string dsl) {
  TitleFacts facts = Term(term);
  facts.statusLine = true;
  facts.toStatusLine = "\033]0;";
  facts.fromStatusLine = "\007";
  facts.disableStatusLine = std::move(dsl);
  return facts;
}

TEST(TerminalTitle, PlanFollowsTheDescriptionThenTheFamily) {
  struct Case {
    const char* what;
    TitleFacts facts;
    TitlePlan plan;
  };
  const TitlePlan none;
  const TitlePlan oscWithStack{"\033]2;", "\007", "\033[22;0t", "\033[23;0t"};
  const TitlePlan oscAlone{"\033]2;", "\007", "", ""};
  // The tmux row's dsl only sets an empty title, so the stack's restore is expected instead; the
  // wy50 row has no stack, so its dsl becomes putBack and save stays empty.
  const TitlePlan statusWithStack{"\033]0;", "\007", "\033[22;0t", "\033[23;0t"};
  TitleFacts xtermFlag = Term("mlterm");
  xtermFlag.xtermTitle = true;
  // With fromStatusLine left unset, a title could be opened but not closed, so the default plan is
  // expected.
  TitleFacts halfStatusLine = Term("vt100");
  halfStatusLine.statusLine = true;
  halfStatusLine.toStatusLine = "\033]0;";
  const Case cases[] = {
      {"xterm", Term("xterm-256color"), oscWithStack},
      {"xterm itself", Term("xterm"), oscWithStack},
      {"screen under tmux", Term("screen.xterm-256color"), oscWithStack},
      {"kitty", Term("xterm-kitty"), oscWithStack},
      {"rxvt: title, no stack", Term("rxvt-unicode-256color"), oscAlone},
      {"XT flag, unknown family", xtermFlag, oscAlone},
      {"tmux's status line", WithStatusLine("tmux-256color", "\033]0;\007"), statusWithStack},
      {"status line put back with dsl", WithStatusLine("wy50", "\033[x"),
       TitlePlan{"\033]0;", "\007", "", "\033[x"}},
      {"status line without fsl", halfStatusLine, none},
      {"linux console", Term("linux"), none},
      {"vt220", Term("vt220"), none},
      {"xterm-like name only", Term("xtermish"), none},
      {"no TERM", Term(""), none},
  };
  // EXPECT_EQ lets later rows run after a mismatch.
  for (const Case& c : cases) {
    const TitlePlan plan = PlanTitle(c.facts);
    EXPECT_EQ(plan.start, c.plan.start) << c.what;
    EXPECT_EQ(plan.end, c.plan.end) << c.what;
    EXPECT_EQ(plan.save, c.plan.save) << c.what;
    EXPECT_EQ(plan.putBack, c.plan.putBack) << c.what;
  }
}

// The title as the program writes it to a terminal of `type`, read from its terminfo entry:
// shown, and then each step of `steps` ('b' put back, 'a' shown again), as a suspend does.
std::string TitleBytes(const char* type, const std::string& steps) {
  int error = 0;
  if (setupterm(type, STDOUT_FILENO, &error) != OK) {
    return "no terminfo entry";
  }
  const char* term = std::getenv("TERM");
  const std::string saved = term != nullptr ? term : "";
  setenv("TERM", type, 1);
  int ends[2];
  EXPECT_EQ(pipe2(ends, O_NONBLOCK), 0);
  TerminalTitle title;
  title.WriteTo(ends[1]);
  title.Show(7);
  for (char step : steps) {
    if (step == 'b') {
      title.PutBack();
    } else {
      title.ShowAgain();
    }
  }
  std::string bytes(4096, '\0');
  const ssize_t got = read(ends[0], bytes.data(), bytes.size());
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  close(ends[0]);
  close(ends[1]);
  del_curterm(cur_term);
  cur_term = nullptr;
  term != nullptr ? setenv("TERM", saved.c_str(), 1) : unsetenv("TERM");
  return bytes;
}

TEST(TerminalTitle, WrittenAsTheTerminalsEntrySaysAndSavedAnewAfterASuspend) {
  const std::string title = DealTitle(7);
  const std::string shown = "\033[22;0t\033]2;" + title + "\007";
  // Suspended, brought back and ended: the title saved again, and so the terminal's own back.
  EXPECT_EQ(TitleBytes("xterm", "bab"), shown + "\033[23;0t" + shown + "\033[23;0t");
  // A status line that starts at a column: the first, column 0 to the entry.
  EXPECT_EQ(TitleBytes("wy85", "b"), "\033[40h\0337\033[25;1H" + title + "\033[1;24r\0338\033[40l");
}

}  // namespace
}  // namespace duo
