/*
 * Fakes for the console's ports that run without real time, a terminal or a person typing. Typed
 * text becomes queued keys, handed out in order until the queue is empty, and the display keeps
 * the last screen for tests to read.
 */
#include "support/fakes.h"

#include <algorithm>

namespace duo::test {

void FakeClock::WaitUntil(double t) {
  if (duringWait) {
    duringWait();
  }
  waits.push_back(t);
  // A target already past never turns the clock back: at 1000, a wait until 990 leaves 1000.
  now = std::max(now, t + overshoot);
}

void MemoryDisplay::ShowRows(const Screen& screen, std::uint32_t changedRows) {
  for (int row = 1; row <= kScreenRows; ++row) {
    // Bit 0 stands for row 1.
    const bool named = (changedRows & (1u << (row - 1))) != 0;
    for (int column = 1; column <= kScreenColumns && !named; ++column) {
      if (screen.At(row, column) != shown.At(row, column)) {
        ++unnamedRowChanges;
        break;
      }
    }
  }
  lastChangedRows = changedRows;
  // Shown last, since it overwrites the screen the rows were compared with.
  Show(screen);
}

Key ScriptedKeyboard::NextKey() {
  if (beforeKey) {
    beforeKey();
  }
  if (keys_.empty()) {
    return Key{Key::Kind::End};
  }
  Key key = keys_.front();
  keys_.pop_front();
  ++taken;
  return key;
}

void ScriptedKeyboard::Type(std::string_view keys) {
  for (char c : keys) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '\r' || c == '\n') {
      Add(Key{Key::Kind::Enter});
    } else if (c == '\b') {
      Add(Key{Key::Kind::Backspace});
    } else if (byte >= 32 && byte < 127) {
      Add(Key{Key::Kind::Character, c});
    } else {
      Add(Key{Key::Kind::Other});
    }
  }
}

void ScriptedKeyboard::TypeLine(std::string_view line) {
  Type(line);
  Add(Key{Key::Kind::Enter});
}

std::string RowText(const Screen& screen, int row) {
  return TextAt(screen, row, 1, kScreenColumns);
}

std::string TextAt(const Screen& screen, int row, int column, int length) {
  std::string text;
  // Cut at the right edge: column 78 with length 10 gives 3 characters.
  for (int c = column; c < column + length && c <= kScreenColumns; ++c) {
    text.push_back(static_cast<char>(screen.At(row, c).code));
  }
  return text;
}

}  // namespace duo::test
