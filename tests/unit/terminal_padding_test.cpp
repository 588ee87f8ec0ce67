#include <gtest/gtest.h>

#include <string>

#include "terminal/padding.h"

namespace duo {
namespace {

TEST(TerminalPadding, DelaysArePadCharactersOrNothingNeverText) {
  using namespace std::string_literals;
  const PaddingRules none{};
  const PaddingRules slowLine{.plainDelays = true, .baud = 9600, .padCharacter = '*'};
  const PaddingRules fastLine{.baud = 38400};
  const PaddingRules noPad{.plainDelays = true, .baud = 9600, .canPad = false};
  struct Case {
    std::string bytes;
    PaddingRules rules;
    std::string out;
  };
  const Case cases[] = {
      {"\033[7m$<2>", none, "\033[7m"},  // vt100's reverse video, on a line with flow control
      {"\033[3;12H$<5>x", none, "\033[3;12Hx"},
      {"$<10>x", slowLine, "*********x"},                        // 10 ms at 9600 baud: 9 characters
      {"a$<5/>b", fastLine, "a" + std::string(19, '\0') + "b"},  // mandatory: always
      {"$<1.5*/>", fastLine, std::string(5, '\0')},              // a tenth, proportional
      {"$<5/*>", fastLine, std::string(19, '\0')},  // mandatory whatever the flags' order
      {"$<2.25>", slowLine, "**"},                  // finer than a tenth: ignored
      {"$<5/>x", noPad, "x"},
      // No marker: the text stays.
      {"cost $5", slowLine, "cost $5"},
      {"$<x>", slowLine, "$<x>"},
      {"$<5", slowLine, "$<5"},
      {"$<>", slowLine, "$<>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Padded(c.bytes, c.rules), c.out) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace duo
