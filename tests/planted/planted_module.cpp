// A library planted where the SDL module would be: loading it runs its constructor, which
// writes the file DUO_PLANTED_MARK names, so that a test sees whether the program loaded it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

__attribute__((constructor)) void MarkTheLoad() {
  const char* mark = std::getenv("DUO_PLANTED_MARK");
  if (mark != nullptr) {
    const int fd = open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
    }
  }
}

}  // namespace
