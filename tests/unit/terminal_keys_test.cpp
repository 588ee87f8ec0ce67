#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/key_decoder.h"

namespace duo {
namespace {

KeyInput Char(unsigned c) {
  return {false, c};
}
KeyInput Function(unsigned code) {
  return {true, code};
}

TEST(TerminalKeys, DecodingTable) {
  struct Case {
    KeyInput input;
    Key::Kind kind;
    char character;
  };
  const Case cases[] = {
      {Char('a'), Key::Kind::Character, 'a'},
      {Char(' '), Key::Kind::Character, ' '},
      {Char('~'), Key::Kind::Character, '~'},
      {Char('"'), Key::Kind::Character, '"'},
      {Char('\r'), Key::Kind::Enter, 0},
      {Char('\n'), Key::Kind::Enter, 0},
      {Function(KEY_ENTER), Key::Kind::Enter, 0},
      {Function(KEY_BACKSPACE), Key::Kind::Backspace, 0},
      {Char(127), Key::Kind::Backspace, 0},
      {Char(8), Key::Kind::Backspace, 0},
      {Char(27), Key::Kind::Other, 0},
      {Char(9), Key::Kind::Other, 0},
      {Char(3), Key::Kind::Other, 0},
      {Char(0), Key::Kind::Other, 0},
      {Char(0xE9), Key::Kind::Other, 0},     // é
      {Char(0x2665), Key::Kind::Other, 0},   // a heart typed in a UTF-8 locale
      {Char(0x1F600), Key::Kind::Other, 0},  // beyond the basic plane
      {Function(KEY_LEFT), Key::Kind::Other, 0},
      {Function(KEY_F(1)), Key::Kind::Other, 0},
      {Function(KEY_DC), Key::Kind::Other, 0},
      {Function(KEY_RESIZE), Key::Kind::Other, 0},
      // A keypad code whose number is a printable character must not type it.
      {Function('A'), Key::Kind::Other, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.input.function ? "key code " : "char ") << c.input.value);
    const Key key = DecodeKey(c.input);
    EXPECT_EQ(key.kind, c.kind);
    if (c.kind == Key::Kind::Character) {
      EXPECT_EQ(key.character, c.character);
    }
  }
}

// What a run of inputs types, as the keyboard reads it: '|' in `stream` stands for a moment when
// no further input was waiting.
std::string Typed(const std::string& stream) {
  EscapeFilter filter;
  std::string typed;
  for (char c : stream) {
    if (c == '|') {
      filter.Interrupt();
      continue;
    }
    const KeyInput input = Char(static_cast<unsigned char>(c));
    if (filter.Swallows(input)) {
      continue;
    }
    const Key key = DecodeKey(input);
    if (key.kind == Key::Kind::Character) {
      typed += key.character;
    }
  }
  return typed;
}

TEST(TerminalKeys, UnknownEscapeSequencesTypeNothing) {
  struct Case {
    const char* stream;
    const char* typed;
  };
  const Case cases[] = {
      {"a\x1b[15;5~b", "ab"},          // Ctrl-F5
      {"\x1b[1;2A7", "7"},             // Shift-Up
      {"\x1b[200~12\x1b[201~", "12"},  // bracketed paste markers around the text
      {"\x1bOPx", "x"},                // F1 in application mode
      {"\x1bx\x1by3", "3"},            // Alt-x, Alt-y
      {"\x1b\x1b[Cz", "z"},            // Alt-Right
      {"\x1b|[", "["},                 // the Escape key, then a real '['
      {"\x1b[|5", "5"},                // a sequence cut short by a pause
      {"\x1b[2\r9", "9"},              // a control key breaks the sequence off and types nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Typed(c.stream), c.typed) << testing::PrintToString(std::string(c.stream));
  }
}

TEST(TerminalKeys, KeypadCodeEndsAnOpenSequence) {
  EscapeFilter filter;
  EXPECT_FALSE(filter.Swallows(Char(27)));
  EXPECT_FALSE(filter.Swallows(Function(KEY_UP)));
  EXPECT_FALSE(filter.Swallows(Char('q')));
}

}  // namespace
}  // namespace duo
