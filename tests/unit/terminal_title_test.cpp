/*
 * Checks how PlanTitle turns facts about a terminal into the strings that start and end a title,
 * save the old one and put it back. Two helpers build the facts, and a table pairs them with
 * expected plans. A loop then compares the four strings row by row.
 */
#include <gtest/gtest.h>

#include "terminal/title.h"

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

}  // namespace
}  // namespace duo
