#include <gtest/gtest.h>

#include "terminal/capability_check.h"

namespace duo {
namespace {

// What tiparm would read as a string, or from past the numbers given, is refused; every form of
// a number's output, arithmetic and literal percent is taken.
TEST(CapabilityCheck, OnlyTheNumbersTheProgramGives) {
  struct Case {
    const char* capability;
    bool taken;
  };
  const Case cases[] = {
      {"\033[%i%p1%d;%p2%dH", true},  // xterm's cup
      {"\033[%p1%dC", true},
      {"\033[3%p1%{8}%m%d%?%p1%{7}%>%t;1%;m", true},  // arithmetic and a condition
      {"%p1%03d%p2%:-3d%p2%x%p1%X%p1%o%p1%c", true},  // widths, flags and every number form
      {"100%% sure", true},
      {"%p1%'@'%+%c", true},  // a character constant added
      {"plain", true},
      {"cut at the end %", true},
      {"%p1%s%p2%s", false},  // printed as strings: tiparm crashes on the numbers
      {"\033[%p1%sC", false},
      {"%p1%:-16s", false},  // a string with flags and a width
      {"%p1%10.2s", false},
      {"%p1%l%d", false},  // a string's length
      {"%'a'%s", false},   // a constant printed as a string
      {"%p3%d", false},    // a parameter the program never gives
      {"%p9%d", false},
      {"%p", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TakesOnlyNumbers(c.capability), c.taken) << c.capability;
  }
}

}  // namespace
}  // namespace duo
