#include "support/temp_dir.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace duo::test {
namespace {

// TMPDIR, or /tmp where it is unset, empty or not a folder (std::filesystem's rule).
std::string Pattern(std::string_view stem) {
  std::error_code error;
  std::filesystem::path root = std::filesystem::temp_directory_path(error);
  if (error) {
    root = "/tmp";
  }
  return (root / (std::string(stem) + "-XXXXXX")).string();
}

}  // namespace

std::string MakeTempDirectory(std::string_view stem) {
  std::string name = Pattern(stem);
  return mkdtemp(name.data()) != nullptr ? name : std::string();
}

std::string MakeTempFile(std::string_view stem) {
  std::string name = Pattern(stem);
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    return {};
  }
  close(fd);
  return name;
}

}  // namespace duo::test
