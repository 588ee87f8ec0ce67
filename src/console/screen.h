#pragma once

// The text screen the game writes: 25 rows of 80 cells, each a code page 437 character in its
// colours, and the cursor. Every front shows this model.

#include <array>
#include <cstdint>

namespace duo {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
// Line ends and scrolling happen only in rows 1-24; row 25 is outside the text area.
inline constexpr int kTextRows = 24;
// The cursor column after a character has been written in column 80.
inline constexpr int kPastLastColumn = kScreenColumns + 1;

// One character cell: a code page 437 character code, a foreground (0-15), a background (0-7).
struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The text screen as the game sees it. Rows and columns count from 1.
struct Screen {
  std::array<Cell, kScreenRows * kScreenColumns> cells{};
  int cursorRow = 1;
  int cursorColumn = 1;  // 1-80, or kPastLastColumn
  bool cursorVisible = false;
  // The colour typed characters take, which a front that draws its own cursor draws it in: the
  // cell under the cursor is often a blank in black on black.
  std::uint8_t cursorForeground = 7;

  Cell& At(int row, int column) { return cells[(row - 1) * kScreenColumns + (column - 1)]; }
  const Cell& At(int row, int column) const {
    return cells[(row - 1) * kScreenColumns + (column - 1)];
  }
  friend bool operator==(const Screen&, const Screen&) = default;
};

}  // namespace duo
