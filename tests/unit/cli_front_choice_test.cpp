#include <gtest/gtest.h>

#include "cli/front_choice.h"

namespace duo {
namespace {

TEST(FrontChoice, AWindowOnlyWithoutATerminalAndWithADisplay) {
  struct Case {
    Surroundings surroundings;
    bool window;
  };
  const Case cases[] = {
      {{true, true, ":0", nullptr}, false},  // a terminal: it is played in, display or not
      {{false, true, ":0", nullptr}, true},  // started from a menu or with input redirected
      {{true, false, ":0", nullptr}, true},  // output redirected
      {{false, false, nullptr, "wayland-0"}, true},
      {{false, false, nullptr, nullptr}, false},  // nowhere to play: the refusal stands
      {{false, false, "", ""}, false},            // set but empty names no display
      {{true, true, nullptr, nullptr}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowInsteadOfTerminal(c.surroundings), c.window)
        << c.surroundings.inputIsTerminal << c.surroundings.outputIsTerminal
        << " DISPLAY=" << (c.surroundings.display ? c.surroundings.display : "(unset)")
        << " WAYLAND_DISPLAY="
        << (c.surroundings.waylandDisplay ? c.surroundings.waylandDisplay : "(unset)");
  }
}

}  // namespace
}  // namespace duo
