#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pane_grid.h"

namespace duo::e2e {

// A terminal that knows nothing but one terminfo entry: it reads the bytes a program writes by
// the entry's own capability strings, each expanded with its parameters (tiparm), and acts on the
// screen as the capability means (cup moves, el erases, setaf colours, ...; am, xenl and bce as
// the entry's flags say). Text is any run of printable characters (UTF-8). Whatever else it is
// sent matches no capability and is reported, with its place.
class EntryEmulator {
 public:
  // A title the program sets outside the entry (xterm's OSC 2 and its title stack): `marks` mean
  // nothing to the screen, and the text between `start` and `end` is the title's.
  struct TitleProtocol {
    std::vector<std::string> marks;
    std::string start;
    std::string end;
  };
  EntryEmulator(const std::string& term, int rows, int columns, TitleProtocol title = {});

  // Takes bytes as they come; a capability or a character cut off at the end waits for the rest.
  void Feed(std::string_view bytes);
  // Nothing more is coming for now: what waits is taken as it is.
  void Flush();
  // The program is giving the terminal back: what it writes from now on includes plain lines of
  // text for the shell, whose line feeds the terminal's own newline translation turns into a
  // return and a line feed.
  void SessionEnds() { sessionEnded_ = true; }

  const PaneGrid& Grid() const { return *screen_; }
  int CursorRow() const { return row_ + 1; }  // from 1
  int CursorColumn() const { return column_ + 1; }
  bool CursorVisible() const { return cursorVisible_; }
  // The entry's capabilities the bytes used, by name, with their counts.
  const std::map<std::string, int>& Used() const { return used_; }
  // Every piece of the bytes that matched nothing, with its offset.
  const std::vector<std::string>& Unmatched() const { return unmatched_; }
  bool HasColours() const { return colours_; }
  bool HasReverse() const { return reverse_; }

 private:
  struct Expansion {
    std::string name;
    int params[9] = {};
  };
  struct Pen {
    int foreground = kDefaultColour;
    int background = kDefaultColour;
    bool bold = false;
    bool reverse = false;
  };
  void Expand(const std::string& name, const std::string& value);
  void JoinColours();
  void Add(const std::string& bytes, const Expansion& expansion);
  bool Step(bool final);
  void Apply(const Expansion& e, const std::string& bytes);
  void Put(const std::string& glyph);
  void LineFeed();
  void ScrollUp(int top, int bottom, int count);
  void ScrollDown(int top, int bottom, int count);
  void EraseCells(int row, int from, int to);
  PaneCell Blank() const;
  PaneCell& Cell(int row, int column) { return screen_->cells[row * columns_ + column]; }
  void MoveTo(int row, int column);

  int rows_;
  int columns_;
  bool autoMargin_ = false;
  bool lateWrap_ = false;  // xenl
  bool backColourErase_ = false;
  bool colours_ = false;
  bool reverse_ = false;
  char padCharacter_ = '\0';
  bool sessionEnded_ = false;
  std::unordered_map<std::string, Expansion> expansions_;
  std::vector<std::string> sorted_;  // the expansions, sorted, for a look at what may follow
  std::size_t longest_ = 0;
  TitleProtocol title_;
  std::string statusEnd_;  // fsl
  std::string stop_;       // what ends the title text being read

  PaneGrid main_;
  PaneGrid alternate_;
  PaneGrid* screen_ = &main_;
  int row_ = 0;
  int column_ = 0;
  bool wrapPending_ = false;
  int top_ = 0;
  int bottom_ = 0;
  Pen pen_;
  int savedRow_ = 0;
  int savedColumn_ = 0;
  Pen savedPen_;
  bool cursorVisible_ = true;
  bool inTitle_ = false;  // text goes to a title or a status line, not to the screen
  std::string pending_;
  std::size_t offset_ = 0;  // of pending_'s first byte in everything fed
  std::map<std::string, int> used_;
  std::vector<std::string> unmatched_;
};

}  // namespace duo::e2e
