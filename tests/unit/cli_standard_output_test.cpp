// The program's own output: a write that fails is said on stderr with the system's reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/standard_output.h"
#include "support/temp_dir.h"

namespace duo {
namespace {

// Runs WriteStandardOutput("text") with stdout on `fd`; what it said on stderr.
std::string SaidWritingTo(int fd, bool& written) {
  const std::string errors = test::MakeTempDirectory("duo-output") + "/stderr";
  const int said = open(errors.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  std::fflush(stdout);
  std::fflush(stderr);
  const int savedOut = dup(STDOUT_FILENO);
  const int savedErr = dup(STDERR_FILENO);
  dup2(fd, STDOUT_FILENO);
  dup2(said, STDERR_FILENO);
  written = WriteStandardOutput("text");
  std::fflush(stderr);
  dup2(savedOut, STDOUT_FILENO);
  dup2(savedErr, STDERR_FILENO);
  close(savedOut);
  close(savedErr);
  std::string text(256, '\0');
  const ssize_t got = pread(said, text.data(), text.size(), 0);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  close(said);
  unlink(errors.c_str());
  rmdir(errors.substr(0, errors.rfind('/')).c_str());
  return text;
}

TEST(StandardOutput, AFailedWriteIsSaidWithItsReason) {
  // A sealed file refuses writes with EPERM, the first of the system's error numbers.
  const int sealed = memfd_create("duo-sealed", MFD_ALLOW_SEALING);
  ASSERT_GE(sealed, 0);
  ASSERT_EQ(fcntl(sealed, F_ADD_SEALS, F_SEAL_WRITE), 0);
  bool written = true;
  EXPECT_EQ(SaidWritingTo(sealed, written),
            std::string("duo-drop: write error: ") + std::strerror(EPERM) + "\n");
  EXPECT_FALSE(written);
  close(sealed);

  const int fine = memfd_create("duo-fine", 0);
  ASSERT_GE(fine, 0);
  EXPECT_EQ(SaidWritingTo(fine, written), "");
  EXPECT_TRUE(written);
  close(fine);
}

}  // namespace
}  // namespace duo
