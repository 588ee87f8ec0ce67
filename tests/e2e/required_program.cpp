/*
 * Tries the PATH folders in order and returns at the first executable match, so a caller that gets
 * control back needs no check.
 */
#include "required_program.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace duo::e2e {

void RequireProgram(const char* program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    // Unskipped, the empty entry in "/bin::/usr/bin" would make "tmux" into "/tmux", at the root.
    if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) {
      return;
    }
  }
  std::printf("SKIPPED: %s is not installed (tools/install-deps --tests installs it)\n", program);
  std::fflush(stdout);
  std::exit(kSkipStatus);
}

}  // namespace duo::e2e
