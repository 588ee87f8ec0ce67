// Where the program takes its SDL module from: a library planted in the program's places
// (one that marks its loading) is loaded only from a folder nobody else can write to and as a
// file of root's or the user's; a build tree is known only by the build's own mark.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "captured_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The user the tests give files to when they run as root.
constexpr uid_t kNobody = 65534;

// The program's standard error, run with --window and nothing to answer.
std::string WindowRefusal(const fs::path& program, const fs::path& mark) {
  const duo::e2e::CapturedRun run =
      duo::e2e::RunCaptured({program.string(), "--window", "--no-record"},
                            {"PATH=/usr/bin:/bin", "DUO_PLANTED_MARK=" + mark.string()});
  return run.err + (run.hung ? "(hung)" : "");
}

// A program and its planted module under a folder of the test's own: the installed layout
// (bin/duo-drop and its module's folder relative to it) or a build tree (both side by side).
struct Planting {
  fs::path top;
  fs::path program;
  fs::path module;
};

Planting Installed(const fs::path& top) {
  const fs::path program = top / "bin" / "duo-drop";
  return {top, program,
          (program.parent_path() / DUO_DROP_MODULE_RELATIVE_DIR).lexically_normal() /
              "duo-drop-sdl.so"};
}

Planting BuildTree(const fs::path& top) {
  return {top, top / "duo-drop", top / "duo-drop-sdl.so"};
}

void Plant(const Planting& planting) {
  fs::create_directories(planting.program.parent_path());
  fs::create_directories(planting.module.parent_path());
  fs::copy_file(DUO_DROP_BINARY, planting.program);
  fs::copy_file(DUO_DROP_PLANTED_MODULE, planting.module);
  chmod(planting.module.c_str(), 0644);
}

void WriteMark(const fs::path& folder, const std::string& id) {
  std::ofstream(folder / "duo-drop.build-id") << id << "\n";
}

std::string BuildsMark() {
  std::ifstream in(fs::path(DUO_DROP_BINARY).parent_path() / "duo-drop.build-id");
  std::string id;
  std::getline(in, id);
  return id;
}

struct TrustCase {
  const char* name;
  std::function<Planting(const fs::path&)> layout;
  // What is done to the planted layout, as the user running the test.
  std::function<void(const Planting&)> change;
  bool asRoot;  // the change gives a file to another user
  bool loaded;
  const char* said;  // part of the line on stderr when it is not loaded
};

class ModuleTrust : public testing::TestWithParam<TrustCase> {};

TEST_P(ModuleTrust, APlantedModuleIsLoadedOnlyWhereNobodyElseCanPutIt) {
  const TrustCase& the = GetParam();
  if (the.asRoot && geteuid() != 0) {
    GTEST_SKIP() << "only root can give a file to another user";
  }
  const fs::path folder = duo::test::MakeTempDirectory("duo-trust");
  ASSERT_FALSE(folder.empty());
  const Planting planting = the.layout(folder / "top");
  Plant(planting);
  the.change(planting);
  const fs::path mark = folder / "loaded";

  const std::string said = WindowRefusal(planting.program, mark);
  EXPECT_EQ(fs::exists(mark), the.loaded) << said;
  EXPECT_NE(said.find(the.said), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
  fs::remove_all(folder);
}

const auto kNothing = [](const Planting&) {};

INSTANTIATE_TEST_SUITE_P(
    Places, ModuleTrust,
    testing::Values(TrustCase{"Installed", Installed, kNothing, false, true,
                              "is not a module of this"},
                    TrustCase{"UnderAWorldWritableFolder", Installed,
                              [](const Planting& p) { chmod(p.top.c_str(), 0777); }, false, false,
                              "top is writable by other users"},
                    TrustCase{"UnderAStickyFolder", Installed,
                              [](const Planting& p) { chmod(p.top.c_str(), 01777); }, false, true,
                              "is not a module of this"},
                    TrustCase{"AFileOthersMayWrite", Installed,
                              [](const Planting& p) { chmod(p.module.c_str(), 0666); }, false,
                              false, "duo-drop-sdl.so is writable by other users"},
                    TrustCase{"AFifo", Installed,
                              [](const Planting& p) {
                                fs::remove(p.module);
                                mkfifo(p.module.c_str(), 0644);
                              },
                              false, false, "duo-drop-sdl.so is not a regular file"},
                    TrustCase{"InAFolderOfAnotherUser", Installed,
                              [](const Planting& p) {
                                ASSERT_EQ(chown(p.module.parent_path().c_str(), kNobody, kNobody),
                                          0);
                              },
                              true, false, "lib/duo-drop belongs to another user"},
                    TrustCase{"AsAFileOfAnotherUser", Installed,
                              [](const Planting& p) {
                                ASSERT_EQ(chown(p.module.c_str(), kNobody, kNobody), 0);
                              },
                              true, false, "duo-drop-sdl.so belongs to another user"},
                    TrustCase{"AnotherUsersFolderInAStickyOne", Installed,
                              [](const Planting& p) {
                                chmod(p.top.c_str(), 01777);
                                ASSERT_EQ(chown((p.top / "lib").c_str(), kNobody, kNobody), 0);
                              },
                              true, false, "top/lib belongs to another user"},
                    TrustCase{"ABuildTreeByItsMark", BuildTree,
                              [](const Planting& p) { WriteMark(p.top, BuildsMark()); }, false,
                              true, "is not a module of this"},
                    TrustCase{"AForgedCMakeCache", BuildTree,
                              [](const Planting& p) {
                                std::ofstream(p.top / "CMakeCache.txt")
                                    << "CMAKE_CACHEFILE_DIR:INTERNAL=" << p.top.string() << "\n";
                              },
                              false, false, "duo-drop-sdl.so was not found"},
                    TrustCase{"AnotherBuildsMark", BuildTree,
                              [](const Planting& p) { WriteMark(p.top, std::string(40, '0')); },
                              false, false, "duo-drop-sdl.so was not found"},
                    TrustCase{"AMarkOthersMayWrite", BuildTree,
                              [](const Planting& p) {
                                WriteMark(p.top, BuildsMark());
                                chmod((p.top / "duo-drop.build-id").c_str(), 0666);
                              },
                              false, false, "duo-drop-sdl.so was not found"}),
    [](const testing::TestParamInfo<TrustCase>& info) { return std::string(info.param.name); });

}  // namespace
