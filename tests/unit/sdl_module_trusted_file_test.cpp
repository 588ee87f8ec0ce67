/*
 * Builds a small tree of folders, files and links in a temporary directory, opens paths through it
 * with TrustedFile, and checks the descriptor, the missing flag and the refusal text each one
 * gives. A plain path with no link of the test's own goes first, so a temporary directory that is
 * itself refused stops the test before the table is tried. The paths expected to open all end at
 * lib/module.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "sdl_module/trusted_file.h"
#include "support/temp_dir.h"

namespace duo {
namespace {

namespace fs = std::filesystem;

// Links are followed a component at a time, and each link and the folders it leads through are
// held to the same rule as the path itself.
TEST(TrustedFile, LinksAreFollowedAndHeldToTheRulesOfTheWayTheyLead) {
  const fs::path folder = test::MakeTempDirectory("duo-trusted");
  ASSERT_FALSE(folder.empty());
  fs::create_directories(folder / "lib" / "sub");
  fs::create_directories(folder / "open");
  std::ofstream(folder / "lib" / "module") << "x";
  std::ofstream(folder / "open" / "module") << "x";
  chmod((folder / "lib" / "module").c_str(), 0644);
  // Set by chmod, which the umask does not cut down as it does a mode given at creation: the write
  // bit for others here is what through-open is refused for.
  chmod((folder / "open").c_str(), 0777);
  fs::create_symlink("lib", folder / "relative");
  fs::create_symlink(folder / "lib" / "module", folder / "absolute");
  // A relative target is read from the link's own folder: from lib up to the temporary directory,
  // then down into open.
  fs::create_symlink("../open/module", folder / "lib" / "through-open");
  fs::create_symlink("nowhere", folder / "dangling");
  fs::create_symlink("loop", folder / "loop");
  {
    const TrustedFile plain((folder / "lib" / "module").string());
    ASSERT_GE(plain.fd(), 0) << plain.refusal() << " (TMPDIR must be a trusted place)";
  }
  struct stat module {};
  stat((folder / "lib" / "module").c_str(), &module);

  const struct {
    std::string path;
    bool trusted;
    bool missing;
    std::string refusal;
  } cases[] = {
      {"relative/module", true, false, ""},
      {"absolute", true, false, ""},
      {"lib/sub/../module", true, false, ""},
      {"lib/through-open", false, false, "open is writable by other users"},
      {"dangling", false, true, ""},
      {"lib/module/more", false, true, ""},
      {"loop", false, false, "loop: Too many levels of symbolic links"},
      {"lib", false, false, "is not a regular file"},
  };
  for (const auto& the : cases) {
    const TrustedFile file((folder / the.path).string());
    EXPECT_EQ(file.fd() >= 0, the.trusted) << the.path << ": " << file.refusal();
    EXPECT_EQ(file.missing(), the.missing) << the.path;
    // An empty text is found at 0 in every string, so the cases that give none rest on the
    // descriptor and the missing flag.
    EXPECT_NE(file.refusal().find(the.refusal), std::string::npos)
        << the.path << ": " << file.refusal();
    struct stat opened {};
    if (file.fd() >= 0) {
      ASSERT_EQ(fstat(file.fd(), &opened), 0);
      EXPECT_EQ(opened.st_ino, module.st_ino) << the.path << ": another file was opened";
    }
  }
  EXPECT_FALSE(TrustedFile("lib/module").fd() >= 0) << "a relative path";
  fs::remove_all(folder);
}

}  // namespace
}  // namespace duo
