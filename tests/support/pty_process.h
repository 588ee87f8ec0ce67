#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duo::test {

// A program started on a pseudo-terminal of its own, for the harnesses that drive the program
// byte for byte (the tests' and the benchmarks'): with support/process.h, the one place the
// tests fork and exec.
class PtyProcess {
 public:
  struct Start {
    std::vector<std::string> command;      // argv; command[0] is looked for on the PATH
    std::vector<std::string> environment;  // NAME=value
    // true: `environment` is the program's whole environment; false: added to this process's.
    bool onlyThisEnvironment = false;
    int rows = 25;
    int columns = 80;
    int closed = -1;  // a standard descriptor the program starts without (-1: none)
  };

  // Throws std::runtime_error when no pseudo-terminal can be had.
  explicit PtyProcess(const Start& start);
  // Kills the program (SIGKILL) if it still runs, and reaps it.
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  // Types `bytes`, all of them unless the terminal has gone.
  void Write(std::string_view bytes);
  // Hands what the program writes within `milliseconds` to `take`, piece by piece; false once
  // its side of the terminal has closed for good.
  bool Read(int milliseconds, const std::function<void(std::string_view)>& take);
  // Appends to `into` what one read gives as soon as something is there, waiting at most
  // `milliseconds` (nothing appended then); false once the program's side has closed for good.
  bool ReadSome(int milliseconds, std::string& into);
  // The program's exit status (128 + N for a signal N) once it has ended, within `seconds`.
  std::optional<int> Wait(double seconds);
  pid_t Pid() const { return pid_; }
  int Master() const { return master_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
};

}  // namespace duo::test
