#include <gtest/gtest.h>

#include <string>

#include "console/outside_text.h"

namespace duo {
namespace {

// What reaches the terminal in a message: nothing that it would take as a control.
TEST(OutsideText, ControlsAndStrayBytesAreShownEscapedAndTextStaysAsItIs) {
  const struct {
    std::string given;
    std::string shown;
  } cases[] = {
      {"xterm-256color /home/me", "xterm-256color /home/me"},
      {"\x1b]2;owned\a", "\\x1b]2;owned\\x07"},
      {"a\nb\tc\x7f\r", "a\\x0ab\\x09c\\x7f\\x0d"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"caf\xc3\xa9 \xe2\x99\xa0 \xf0\x9f\x82\xa1", "caf\xc3\xa9 \xe2\x99\xa0 \xf0\x9f\x82\xa1"},
      {"\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},  // C1 CSI in UTF-8
      {"\x9b"
       "2J",
       "\\x9b2J"},                                   // C1 CSI as a lone byte
      {"\xc0\x9b", "\\xc0\\x9b"},                    // an overlong form
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
      {"cut \xe2\x99", "cut \\xe2\\x99"},            // a character cut short
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past Unicode
  };
  for (const auto& [given, shown] : cases) {
    EXPECT_EQ(ShownSafely(given), shown);
  }
}

}  // namespace
}  // namespace duo
