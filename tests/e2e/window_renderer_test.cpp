// The window's renderer where no GPU can be seen (no DRM render node, as in a virtual machine or a
// build machine under Xvfb): the window draws on its own surface, without a GL renderer created
// first only to be found to be Mesa's on the CPU and dropped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "window_game.h"
#include "xvfb_server.h"

namespace duo::e2e {
namespace {

bool RenderNodeHere() {
  std::error_code error;
  for (const auto& node : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (node.path().filename().string().starts_with("renderD")) {
      return true;
    }
  }
  return false;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names of the process's threads.
std::vector<std::string> ThreadNames(pid_t pid) {
  std::vector<std::string> names;
  std::error_code error;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    names.push_back(FileText(task.path().string() + "/comm"));
  }
  return names;
}

TEST(WindowRenderer, WithoutAGpuNoGlIsLoadedAndNoThreadOfItsStays) {
  if (RenderNodeHere()) {
    GTEST_SKIP() << "this machine has a render node: a GL renderer may be a GPU's";
  }
  XvfbServer server(1024, 768);
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  WindowGame game({.arguments = {"--window", "--deal", "42"}, .display = server.display()});
  ASSERT_TRUE(game.FindWindow()) << game.Errors();
  WindowPlay play(game, 42);
  ASSERT_TRUE(play.Shows());

  const std::string maps = FileText("/proc/" + std::to_string(game.Pid()) + "/maps");
  for (const char* library : {"libGL", "libEGL", "swrast_dri", "libgallium", "libLLVM"}) {
    EXPECT_EQ(maps.find(library), std::string::npos) << library << " is loaded";
  }
  for (const std::string& name : ThreadNames(game.Pid())) {
    EXPECT_FALSE(name.starts_with("llvmpipe")) << name;
  }
  game.Close();
  EXPECT_EQ(game.WaitForStatus(), 0);
}

}  // namespace
}  // namespace duo::e2e
