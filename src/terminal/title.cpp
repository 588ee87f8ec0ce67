#include "terminal/title.h"

#include <curses.h>

#include <array>
#include <cstdlib>

#include "play/deal_log.h"
#include "terminal/hand_reset.h"
#include "terminal/terminal_output.h"
#include "terminal/terminfo.h"

namespace duo {
namespace {

// Terminal families whose emulators take xterm's OSC 2 window title (and parse it away where
// they have no title to show it in), by TERM's first word: "xterm-256color", "tmux-256color",
// "screen.xterm-256color" and "rxvt-unicode" all qualify. A terminal description may also say so
// itself with the XT flag, or offer a status line (hs, tsl, fsl), which is used first.
constexpr std::array<std::string_view, 15> kOscTitleFamilies = {
    "xterm", "tmux",    "screen", "rxvt",  "urxvt",   "alacritty", "kitty",  "foot",
    "st",    "wezterm", "vte",    "gnome", "konsole", "putty",     "contour"};
// Of those, the ones whose emulators keep a title stack (CSI 22;0t saves, CSI 23;0t restores):
// xterm and those modelled on it, tmux (also when TERM is screen), VTE's terminals, kitty, foot.
// GNU screen, rxvt and the rest drop the two sequences, but the title shown would not come back,
// so they get neither.
constexpr std::array<std::string_view, 9> kTitleStackFamilies = {
    "xterm", "tmux", "screen", "alacritty", "kitty", "foot", "wezterm", "vte", "gnome"};

constexpr std::string_view kOscTitleStart = "\033]2;";
constexpr std::string_view kOscTitleEnd = "\007";
constexpr std::string_view kSaveTitle = "\033[22;0t";
constexpr std::string_view kRestoreTitle = "\033[23;0t";

std::string_view Family(std::string_view term) {
  return term.substr(0, term.find_first_of("-.+"));
}

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::string_view known : names) {
    if (known == name) {
      return true;
    }
  }
  return false;
}

TitleFacts ReadFacts() {
  const char* term = std::getenv("TERM");
  TitleFacts facts;
  facts.term = term != nullptr ? term : "";
  facts.statusLine = tigetflag("hs") > 0;
  facts.toStatusLine = Output("tsl", 0);
  facts.fromStatusLine = Output("fsl");
  facts.disableStatusLine = Output("dsl");
  facts.xtermTitle = tigetflag("XT") > 0;
  return facts;
}

}  // namespace

TitlePlan PlanTitle(const TitleFacts& facts) {
  TitlePlan plan;
  const std::string_view family = Family(facts.term);
  if (facts.statusLine && !facts.toStatusLine.empty() && !facts.fromStatusLine.empty()) {
    plan.start = facts.toStatusLine;
    plan.end = facts.fromStatusLine;
  } else if (facts.xtermTitle || Contains(kOscTitleFamilies, family)) {
    plan.start = kOscTitleStart;
    plan.end = kOscTitleEnd;
  } else {
    return plan;
  }
  if (Contains(kTitleStackFamilies, family)) {
    plan.save = kSaveTitle;
    plan.putBack = kRestoreTitle;
  } else if (facts.statusLine) {
    plan.putBack = facts.disableStatusLine;
  }
  return plan;
}

void TerminalTitle::Show(std::uint32_t deal) {
  if (!planned_) {
    plan_ = PlanTitle(ReadFacts());
    planned_ = true;
  }
  Write(DealTitle(deal));
}

void TerminalTitle::PutBack() {
  if (ours_) {
    ArmTitlePutBack({});
    WriteToTerminal(fd_, plan_.putBack);
    ours_ = false;
  }
}

void TerminalTitle::ShowAgain() {
  if (!title_.empty()) {
    Write(title_);
  }
}

void TerminalTitle::Write(const std::string& title) {
  if (!plan_.Usable()) {
    return;
  }
  // The terminal's own title is saved only once; later deals replace ours above it.
  std::string bytes = ours_ ? std::string() : plan_.save;
  bytes += plan_.start + title + plan_.end;
  ours_ = true;
  // Before the push goes out: a fatal signal from here on pops it. A pop with nothing pushed
  // leaves the title as it is.
  ArmTitlePutBack(plan_.putBack);
  WriteToTerminal(fd_, bytes);
  title_ = title;
}

}  // namespace duo
