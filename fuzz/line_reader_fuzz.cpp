// Feeds arbitrary keys to the Console's line reader, alternating text and number questions, and
// checks that the screen model stays whole.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "support/fakes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  duo::test::Rig rig;
  rig.keyboard.Type(std::string_view(reinterpret_cast<const char*>(data), size));
  rig.console.MoveCursor(14, 1);
  try {
    // The loop has no end condition: it asks until an exception leaves it, and SessionEnd is the
    // one taken as a normal end.
    for (int question = 0;; ++question) {
      if (question % 2 == 0) {
        std::string reply = rig.console.AskText("Need Instructions (Y/N) ");
        Check(reply.size() <= static_cast<std::size_t>(duo::kMaxLineLength));
      } else {
        rig.console.AskNumber("EVEN PAIR (Last number) ");
      }
      const duo::Screen& screen = rig.console.View();
      Check(screen.cursorRow >= 1 && screen.cursorRow <= duo::kTextRows);
      // Whatever the reply's length, the cursor must be back in column 1 for the next question.
      Check(screen.cursorColumn == 1);
    }
  } catch (const duo::SessionEnd&) {
  }
  // Checked after the session has ended, so the question cut off in mid-answer is covered too.
  for (const duo::Cell& cell : rig.console.View().cells) {
    // Typed control bytes and bytes from 127 up must not reach a cell as they are.
    Check(cell.code == ' ' || (cell.code >= 32 && cell.code < 127));
    Check(cell.foreground == 7 && cell.background == 0);
  }
  return 0;
}
