#pragma once

// A program run to its end with its standard error read apart: standard input from a file,
// standard output thrown away. A program still running after a generous bound is killed and
// said to hang, so that a test of something that must not wait fails instead of waiting.

#include <string>
#include <vector>

namespace duo::e2e {

struct CapturedRun {
  std::string err;
  int status = -1;  // the exit status, 128 + N for a signal N, -1 when it could not run
  bool hung = false;
};

// Runs `command` (command[0] a path) with exactly `environment`.
CapturedRun RunCaptured(const std::vector<std::string>& command,
                        const std::vector<std::string>& environment,
                        const std::string& input = "/dev/null");

}  // namespace duo::e2e
