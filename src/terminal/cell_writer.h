#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/padding.h"
#include "terminal/palette.h"

namespace duo {

// The terminal's own sequences the cells are drawn with, from its terminfo description, delay
// markers and all. Parameterised ones are terminfo strings, filled in with tiparm; every string
// goes out through the padding rules.
struct TerminalStrings {
  std::string cursorAddress;          // cup: row, column
  std::string columnAddress;          // hpa: column; may be empty
  std::string cursorRight;            // cuf: count; may be empty
  std::string cursorRightOne;         // cuf1; may be empty
  std::string cursorLeft;             // cub: count; may be empty
  std::string cursorLeftOne;          // cub1; may be empty
  std::string cursorDown;             // cud: count; may be empty
  std::string cursorDownOne;          // cud1; may be empty
  std::string cursorUp;               // cuu: count; may be empty
  std::string rowAddress;             // vpa: row; may be empty
  bool lineFeedKeepsColumn = false;   // the terminal's modes send a line feed as it is
  std::string saveCursor;             // sc; used only as DEC's \0337, which saves the colours too
  std::string restoreCursor;          // rc; likewise \0338
  std::string foreground;             // setaf: colour
  std::string background;             // setab: colour
  std::string plain;                  // sgr0
  std::string bold;                   // bold
  std::string reverse;                // rev
  std::string eraseCharacters;        // ech: count; used only with backColourErase
  std::string clearToLineEnd;         // el; likewise
  bool backColourErase = false;       // bce: erased cells take the background in force
  bool autoMargin = false;            // am: writing the last column may wrap
  bool wrapsAfterLastColumn = false;  // xenl: the wrap waits for the next character
  int rows = 0;                       // the terminal's size, for its bottom right corner
  int columns = 0;
  PaddingRules padding;
};

// What one cell looks like on the terminal: a blank shows only its background (or its reverse
// video), whatever its foreground.
struct Drawn {
  Look look;
  wchar_t glyph = L' ';
  bool Blank() const { return look.blank || glyph == L' '; }
};

// Same to the eye: two blanks of one background, or the same glyph in the same look.
bool LooksAlike(const Drawn& a, const Drawn& b);

// Builds the bytes that bring cells onto the terminal, keeping track of the colours and the
// cursor position the terminal has, so that nothing is sent that already holds: no colour where
// the colour in force is right, no cursor move where the cursor already is, no reset at the end.
class CellWriter {
 public:
  explicit CellWriter(TerminalStrings strings);

  // Curses has drawn: the cursor is unknown, the colours and attributes are the terminal's
  // plain ones, as curses leaves them at the end of every update.
  void AfterCurses();
  // The terminal's size, and whether its modes send a line feed as it is, both as they are now.
  void Resize(int rows, int columns, bool lineFeedKeepsColumn);
  // `row` and `column` are terminal places from 0.
  void Put(int row, int column, const Drawn& cell);
  void MoveTo(int row, int column);
  // Starts the bytes of one update (after Take), from where the cursor and colours are now.
  void BeginUpdate();
  // Ends the update with the cursor at its place: where that is where the update began, the
  // terminal can be made to save the cursor (and colours) before it and restore them after, when
  // that is shorter than the move.
  void EndUpdateAt(int row, int column);
  // The bytes MoveTo would send now.
  std::size_t MoveCost(int row, int column) const;
  // Blanks `count` cells from `column` in the look of `blank` with one erase, where the terminal
  // erases in the background in force and that is shorter than writing them; `toLineEnd` says the
  // cells run to the terminal's last column. The cursor stays where the erase starts. Returns
  // false, having sent nothing, otherwise.
  bool Erase(int row, int column, int count, const Drawn& blank, bool toLineEnd);
  // The cursor as the writer knows it: -1 where it does not.
  int Row() const { return row_; }
  int Column() const { return column_ >= 0 ? column_ : -1; }
  // The bytes built so far, handed over and cleared.
  std::string Take();

 private:
  struct Pen {
    int foreground = -1;  // -1: the terminal's default
    int background = -1;
    bool bold = false;
    bool reverse = false;
  };
  std::string Fill(const std::string& capability, int first = 0, int second = 0) const;
  std::string Move(int row, int column) const;
  std::vector<std::string> Along(int from, int column) const;
  void SetPen(const Drawn& cell);

  TerminalStrings strings_;
  std::array<std::string, 16> foregrounds_;
  std::array<std::string, 8> backgrounds_;
  bool penKnown_ = false;
  Pen pen_;
  // The cursor: -1 unknown; a column of kWrapPending is past the last column of row_, as a
  // terminal that wraps late leaves it.
  static constexpr int kWrapPending = -2;
  int row_ = -1;
  int column_ = -1;
  std::string out_;
  struct Start {
    int row = -1;
    int column = -1;
    bool penKnown = false;
    Pen pen;
  } start_;
};

}  // namespace duo
