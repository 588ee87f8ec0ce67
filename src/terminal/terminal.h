#pragma once

// The terminal front: the game played in a text terminal through curses. Only the program's entry
// uses it; no other front includes anything of this folder.

#include <memory>
#include <optional>
#include <string>

#include "cli/options.h"
#include "console/ports.h"

namespace duo {

// Why the program cannot run in this terminal (standard input or output not a terminal, an
// unusable TERM), or nothing when it can.
std::optional<std::string> CheckTerminal();

// The real terminal behind the Console's ports. Constructing it installs the signal handling and
// the clock; Open() takes the terminal over, Close() (or the destructor) gives it back as it was.
class Terminal {
 public:
  // Of the options, the terminal reads `ascii` and `colour`.
  explicit Terminal(const Options& options);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  Clock& clock();
  Display& display();
  Keyboard& keyboard();
  void Open();
  void Close();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace duo
