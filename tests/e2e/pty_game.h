#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/pty_process.h"

namespace duo::e2e {

// The built program alone on a pseudo-terminal of 25 x 80, with TERM as given and the model's
// time of day: nothing between it and the test translates a byte. No shell stands between them
// either, to put the terminal's modes back after a crash.
class PtyGame {
 public:
  // `environment`: more NAME=VALUE settings for the program.
  explicit PtyGame(const std::string& term, const std::vector<std::string>& environment = {});
  ~PtyGame();
  PtyGame(const PtyGame&) = delete;
  PtyGame& operator=(const PtyGame&) = delete;

  // Types `bytes` in one write.
  void Write(std::string_view bytes);
  // Hands what the program writes within `milliseconds` to `take`, piece by piece; false once
  // its output has ended.
  bool Read(int milliseconds, const std::function<void(std::string_view)>& take);
  // The program has read everything typed so far.
  bool InputTaken() const;
  // The program's exit status once it has ended, within `seconds`.
  std::optional<int> Wait(double seconds);
  // The terminal's modes as they stand.
  std::optional<termios> Modes() const;

 private:
  std::string home_;
  std::optional<test::PtyProcess> process_;
  int slave_ = -1;  // kept open to look at the input queue, and so that output never ends early
};

}  // namespace duo::e2e
