#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace duo {

// What the terminal description and TERM say about a title.
struct TitleFacts {
  std::string_view term;          // TERM
  bool statusLine = false;        // hs
  std::string toStatusLine;       // tsl, its parameter (the column) already filled in with 0
  std::string fromStatusLine;     // fsl
  std::string disableStatusLine;  // dsl
  bool xtermTitle = false;        // XT, the extension flag of terminals that take xterm's OSC title
};

// How a title is set and put back on one terminal; all empty where it has none.
struct TitlePlan {
  std::string start;    // before the title text
  std::string end;      // after it
  std::string save;     // before the first title: the title stack's push
  std::string putBack;  // at the end: the stack's pop, or the status line disabled
  bool Usable() const { return !start.empty(); }
};

TitlePlan PlanTitle(const TitleFacts& facts);

// The terminal's title while the game runs, and the one it had put back after; while the game's
// is shown, the hand reset is armed to put the terminal's own back. Writes straight
// to the terminal: curses has flushed all it draws by the time these are called, which is
// between two updates.
class TerminalTitle {
 public:
  // Needs curses to have set the terminal up (the plan is read from its description the first
  // time).
  void Show(std::uint32_t deal);
  // Where the title goes: curses' own descriptor for the terminal.
  void WriteTo(int fd) { fd_ = fd; }
  // The terminal goes back to the shell: the title it had before the game.
  void PutBack();
  // The terminal is the game's again: the title saved anew and the last one shown again.
  void ShowAgain();

 private:
  void Write(const std::string& title);

  int fd_ = 1;  // standard output until told
  bool planned_ = false;
  TitlePlan plan_;
  std::string title_;  // the one shown last; empty before the first
  bool ours_ = false;  // the terminal shows our title (the stack holding its own under it)
};

}  // namespace duo
