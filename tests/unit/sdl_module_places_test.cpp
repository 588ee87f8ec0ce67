#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sdl_module/module_loader.h"
#include "support/temp_dir.h"

namespace duo {
namespace {

// The module beside the program is taken only from the build tree: beside an installed program
// (anyone may write into a download folder) a library there is never loaded.
TEST(SdlModulePlaces, BesideTheProgramOnlyInItsBuildTree) {
  const std::string beside = "/home/me/build/" + std::string(kSdlModuleFile);
  const std::vector<std::string> inBuild = SdlModulePlaces("/home/me/build", true);
  ASSERT_FALSE(inBuild.empty());
  EXPECT_EQ(inBuild.front(), beside);

  for (const std::string program : {"/usr/games", "/home/me/Downloads", "/home/me/build/bin"}) {
    for (const std::string& place : SdlModulePlaces(program, false)) {
      EXPECT_NE(place, program + "/" + kSdlModuleFile) << program;
    }
  }
}

// A build tree is the folder CMake's cache names as its own: a cache copied from elsewhere, or
// none, is no build tree.
TEST(SdlModulePlaces, ABuildTreeIsWhereCMakesCacheNamesItself) {
  const std::filesystem::path folder = test::MakeTempDirectory("duo-module-places");
  ASSERT_FALSE(folder.empty());
  const std::filesystem::path other = folder / "other";
  std::filesystem::create_directory(other);
  const auto cacheNaming = [&](const std::filesystem::path& named) {
    std::ofstream(folder / "CMakeCache.txt")
        << "# This is the CMakeCache file.\nCMAKE_CACHEFILE_DIR:INTERNAL=" << named.string()
        << "\nCMAKE_HOME_DIRECTORY:INTERNAL=/src\n";
  };
  EXPECT_FALSE(IsBuildDirectory(folder.string())) << "no cache";
  cacheNaming(folder);
  EXPECT_TRUE(IsBuildDirectory(folder.string()));
  EXPECT_TRUE(IsBuildDirectory((other / "..").string())) << "the same folder by another path";
  cacheNaming(other);
  EXPECT_FALSE(IsBuildDirectory(folder.string())) << "a cache of another folder";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace duo
