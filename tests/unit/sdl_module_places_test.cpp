#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdl_module/module_loader.h"

namespace duo {
namespace {

// The module beside the program is taken only from the build tree: beside an installed program
// (anyone may write into a download folder) a library there is never loaded.
TEST(SdlModulePlaces, BesideTheProgramOnlyInItsBuildTree) {
  const std::string beside = "/home/me/build/" + std::string(kSdlModuleFile);
  const std::vector<std::string> inBuild = SdlModulePlaces("/home/me/build", "/home/me/build");
  ASSERT_FALSE(inBuild.empty());
  EXPECT_EQ(inBuild.front(), beside);

  for (const std::string program : {"/usr/games", "/home/me/Downloads", "/home/me/build/bin"}) {
    for (const std::string& place : SdlModulePlaces(program, "/home/me/build")) {
      EXPECT_NE(place, program + "/" + kSdlModuleFile) << program;
    }
  }
}

}  // namespace
}  // namespace duo
