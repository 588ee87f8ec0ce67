#include <gtest/gtest.h>

#include "cli/front_choice.h"

namespace duo {
namespace {

constexpr const char* kNoInput = "standard input is not a terminal";
constexpr const char* kDumb = "the terminal type 'dumb' cannot move the cursor";

TEST(FrontChoice, TheScreenWhereItCanBeDrawnElseAWindowWithoutATerminalElsePlainText) {
  struct Case {
    Surroundings surroundings;
    Front front;
    const char* notice;
  };
  const Case cases[] = {
      {{true, true, ":0", nullptr, {}}, Front::Terminal, ""},  // display or not
      {{true, true, nullptr, nullptr, {}}, Front::Terminal, ""},
      // Started from a menu, or with input or output redirected, where a display is named.
      {{false, true, ":0", nullptr, kNoInput},
       Front::Window,
       ""},  // as always: a window that does not open says why there is no terminal
      {{true, false, nullptr, "wayland-0", "standard output is not a terminal"}, Front::Window, ""},
      // Answers from a pipe or a file are a script's: plain text, whatever display is named.
      {{false, true, ":0", "wayland-0", kNoInput, true},
       Front::Plain,
       "playing in plain text, since standard input is not a terminal"},
      {{false, false, ":0", nullptr, kNoInput, true},
       Front::Plain,
       "playing in plain text, since standard input is not a terminal"},
      // A pipe, a file, a script: no screen anywhere.
      {{false, false, nullptr, nullptr, kNoInput},
       Front::Plain,
       "playing in plain text, since standard input is not a terminal"},
      {{false, false, "", "", kNoInput},
       Front::Plain,  // set but empty names no display
       "playing in plain text, since standard input is not a terminal"},
      // A terminal that cannot draw the screen: its own text, not a window, display or not.
      {{true, true, ":0", nullptr, kDumb},
       Front::Plain,
       "playing in plain text, since the terminal type 'dumb' cannot move the cursor"},
  };
  for (const Case& c : cases) {
    const FrontChoice choice = ChooseFront(c.surroundings, false, false);
    EXPECT_EQ(choice.front, c.front) << c.notice;
    EXPECT_EQ(choice.notice, c.notice);
  }
}

TEST(FrontChoice, TheFrontAskedForWithoutANotice) {
  const Surroundings dumb{true, true, nullptr, nullptr, kDumb};
  const Surroundings fine{true, true, nullptr, nullptr, {}};
  for (const Surroundings& surroundings : {dumb, fine}) {
    EXPECT_EQ(ChooseFront(surroundings, true, false).front, Front::Window);
    EXPECT_EQ(ChooseFront(surroundings, false, true).front, Front::Plain);
    EXPECT_EQ(ChooseFront(surroundings, true, false).notice, "");
    EXPECT_EQ(ChooseFront(surroundings, false, true).notice, "");
  }
}

}  // namespace
}  // namespace duo
