#include "cli/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace duo {

bool WriteStandardOutput(std::string_view text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // The flush reports what a buffered write could not, such as a full disk.
  if (std::fflush(stdout) == 0 && written && !std::ferror(stdout)) {
    return true;
  }
  const int error = errno;
  std::clearerr(stdout);
  std::fprintf(stderr, "duo-drop: write error%s%s\n", error != 0 ? ": " : "",
               error != 0 ? std::strerror(error) : "");
  return false;
}

}  // namespace duo
