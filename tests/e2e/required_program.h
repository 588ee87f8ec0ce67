#pragma once

namespace duo::e2e {

// The status with which a test that cannot run here ends, which ctest reports as skipped.
inline constexpr int kSkipStatus = 77;

// Ends the test process as skipped, with a line saying why, when `program` is not on the PATH:
// a machine without tmux, Xvfb or the X tools cannot run the end-to-end tests that need them.
void RequireProgram(const char* program);

}  // namespace duo::e2e
