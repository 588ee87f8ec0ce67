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

// A build tree is a folder whose build mark holds the program's build id: a CMakeCache.txt
// naming the folder, another build's mark, or a mark others may write is no build tree.
TEST(SdlModulePlaces, ABuildTreeIsKnownByTheBuildsMarkOfTheProgram) {
  const std::filesystem::path folder = test::MakeTempDirectory("duo-module-places");
  ASSERT_FALSE(folder.empty());
  const std::string id = "107d4758c0a01c6ce7b0e5ccc6159145b6664890";
  const std::filesystem::path mark = folder / kBuildMarkFile;
  std::ofstream(folder / "CMakeCache.txt")
      << "CMAKE_CACHEFILE_DIR:INTERNAL=" << folder.string() << "\n";
  EXPECT_FALSE(IsBuildDirectory(folder.string(), id)) << "a cache and no mark";
  std::ofstream(mark) << id << "\n";
  std::filesystem::permissions(mark, std::filesystem::perms(0644));
  EXPECT_TRUE(IsBuildDirectory(folder.string(), id));
  EXPECT_TRUE(IsBuildDirectory((folder / "." / "").string(), id)) << "by another path";
  EXPECT_FALSE(IsBuildDirectory(folder.string(), "207d4758c0a01c6ce7b0e5ccc6159145b6664890"));
  EXPECT_FALSE(IsBuildDirectory(folder.string(), "")) << "a program without a build id";
  std::filesystem::permissions(mark, std::filesystem::perms(0666));
  EXPECT_FALSE(IsBuildDirectory(folder.string(), id)) << "a mark anyone may write";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace duo
