#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/typed_text.h"
#include "terminal/input_filter.h"
#include "terminal/key_decoder.h"

namespace duo {
namespace {

TEST(TerminalKeys, DecodingTable) {
  struct Case {
    unsigned input;
    Key::Kind kind;
    char character;
  };
  const Case cases[] = {
      {'a', Key::Kind::Character, 'a'}, {' ', Key::Kind::Character, ' '},
      {'~', Key::Kind::Character, '~'}, {'"', Key::Kind::Character, '"'},
      {'\r', Key::Kind::Enter, 0},      {'\n', Key::Kind::Enter, 0},
      {127, Key::Kind::Backspace, 0},   {8, Key::Kind::Backspace, 0},
      {27, Key::Kind::Other, 0},        {9, Key::Kind::Other, 0},
      {3, Key::Kind::Other, 0},         {0, Key::Kind::Other, 0},
      {0xE9, Key::Kind::Other, 0},     // é
      {0x2665, Key::Kind::Other, 0},   // a heart typed in a UTF-8 locale
      {0x1F600, Key::Kind::Other, 0},  // beyond the basic plane
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "char " << c.input);
    const Key key = DecodeKey(c.input);
    EXPECT_EQ(key.kind, c.kind);
    if (c.kind == Key::Kind::Character) {
      EXPECT_EQ(key.character, c.character);
    }
  }
}

// What a run of bytes types, as the keyboard reads them: '|' in `stream` stands for a moment when
// no further input was waiting, as does the end of the stream.
std::string Typed(const std::string& stream, bool utf8 = true,
                  const std::vector<std::string>& keyStrings = {}) {
  InputFilter filter(utf8, keyStrings);
  std::vector<unsigned> inputs;
  auto collect = [&] {
    while (const std::optional<unsigned> input = filter.Pop()) {
      inputs.push_back(*input);
    }
  };
  for (char c : stream) {
    if (c == '|') {
      filter.Interrupt();
    } else {
      filter.Push(static_cast<unsigned char>(c));
    }
    collect();
  }
  filter.Interrupt();
  collect();
  EXPECT_FALSE(filter.Pending());
  std::vector<Key> keys;
  for (unsigned input : inputs) {
    keys.push_back(DecodeKey(input));
  }
  return test::TypedText(keys, "?");  // '?': typed, but as nothing the game takes
}

TEST(TerminalKeys, WhatTheTerminalSendsBesidesKeysTypesNothing) {
  struct Case {
    const char* stream;
    const char* typed;
    bool utf8 = true;  // the locale's character set
  };
  const Case cases[] = {
      {"\x1b[Dq\x1b[3~r", "?q?r"},       // Left, Delete
      {"a\x1b[15;5~b", "a?b"},           // Ctrl-F5
      {"\x1b[1;2A7", "?7"},              // Shift-Up
      {"\x1b[200~12\x1b[201~", "?12?"},  // bracketed paste markers around the text
      {"\x1bOPx", "?x"},                 // F1 in application mode
      {"\x1bx\x1by3", "??3"},            // Alt-x, Alt-y
      {"\x1b\x1b[Cz", "?z"},             // Alt-Right
      {"\x1b|[", "?["},                  // the Escape key, then a real '['
      {"\x1b[|5", "?5"},                 // a sequence cut short by a pause
      {"\x1b[2\r9", "?\r9"},             // a control key breaks the sequence off
      {"\x1b[?1;2cy", "?y"},             // a terminal's answer to a query, '?' and all
      // Mouse reports: X10 (its three bytes may be anything, '[' and digits too), SGR.
      {"\x1b[M !!y", "?y"},
      {"\x1b[M#[5y", "?y"},
      {"\x1b[M\xe9\x80\xc3y", "?y"},  // coordinates past 95 are bytes above 127
      {"\x1b[<0;12;5My", "?y"},
      {"\x1b[<64;100;40my", "?y"},
      {"\x1b[32;10;5M1", "?1"},  // the decimal form (urxvt)
      // A control byte is no part of an X10 report: what came of it was typed, as was what
      // came after a pause.
      {"\x1b[M4\r", "?4\r"},
      {"\x1b[M4|5", "?45"},
      {"\x1b[[A1\x1b[[E2", "?1?2"},  // the Linux console's F1 and F5
      // Strings up to BEL or ST, whatever they hold: a colour reply, a DCS, an APC, a PM.
      {"\x1b]11;rgb:0000/0000/0000\x07y", "?y"},
      {"\x1b]0;title 12\x1b\\y", "?y"},
      {"\x1bP1$r0m\x1b\\y", "?y"},
      {"\x1b_Gi=1;OK\x1b\\y", "?y"},
      {"\x1b^private\x1b\\y", "?y"},
      {"\x1b]52;c;abc|y", "?y"},  // a string cut short by a pause
      {"\x1b]2;x\x1b[Ay", "?y"},  // an ESC that is no ST ends the string and starts anew
      {"\x1b]0;ab\x18y", "?y"},   // CAN and SUB end a string too, as they end any sequence
      {"\x1b]0;ab\x1ay", "?y"},
      // C1 controls, in UTF-8: CSI, OSC ... ST, and a lone one.
      {"\xc2\x9b"
       "1;2Ry",
       "y"},
      {"\xc2\x9d"
       "0;t\xc2\x9cy",
       "y"},
      {"\xc2\x85y", "y"},
      // UTF-8: whole characters are one key; a byte that cannot be part of one is dropped alone.
      {"\xc3\xa9y", "?y"},
      {"\xe2\x82\xacy", "?y"},
      {"\xf0\x9f\x98\x80y", "?y"},
      {"\xffy", "y"},
      {"\x80y", "y"},
      {"\xc3y", "y"},  // a lead byte and no continuation: the y still counts
      {"\xe2\x82\r", "\r"},
      {"\xc0\xb1\xe0\x80\xb1y", "y"},  // overlong forms of '1' type nothing
      {"\xc3|\xa9y", "y"},             // a character cut short by a pause
      // An 8-bit locale: every byte above 127 a character of its own, but for the C1 controls.
      {"\xe9y", "?y", false},
      {"\xc3y", "?y", false},
      {"\x9b"
       "2;1Ry",
       "y", false},
      {"\x9d"
       "11;x\x07y",
       "y", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Typed(c.stream, c.utf8), c.typed)
        << testing::PrintToString(std::string(c.stream)) << (c.utf8 ? "" : " (8-bit)");
  }
}

// The terminal's key strings come first: whatever their bytes, they type nothing, and neither
// does the longest one that a pause or a following byte ends.
TEST(TerminalKeys, TheTerminalsKeyStringsTypeNothing) {
  const std::vector<std::string> keys = {
      "\x01@\r",
      "\x01"
      "A\r",  // wy50 F1, F2
      "\x1b?q",
      "\x1b?M",  // vt52 keypad 1, Enter
      "\x1b[M",
      "\x1b[N",  // cons25 F1, F2
      "\x1b[1",
      "\x1b[11~",  // one key string the start of another
      "\b",
      "q\x1b",  // one byte, or a printable start: the generic rules'
  };
  struct Case {
    const char* stream;
    const char* typed;
  };
  const Case cases[] = {
      {"\x01@\r5\r", "5\r"},
      {"\x01"
       "A\r",
       ""},
      {"\x1b?q4\r", "4\r"},
      {"\x1b?M\x1b?q", ""},
      {"\x1b[M4\r", "4\r"},
      {"\x1b[N\x1b[M", ""},
      {"\x01x", "?x"},
      {"\x01@|5", "?@5"},
      {"\x1b[1|5", "5"},
      {"\x1b[11~5", "5"},
      {"\x1b[12", "2"},
      {"\x1b[A7", "?7"},
      {"\b", "\b"},
      {"q\x1b", "q?"},
      {"\x1b|[", "?["},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Typed(c.stream, true, keys), c.typed)
        << testing::PrintToString(std::string(c.stream));
  }
}

}  // namespace
}  // namespace duo
