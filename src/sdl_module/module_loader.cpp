#include "sdl_module/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string_view>

namespace duo {

namespace {

// The directory of the running program, from the kernel's link to it.
std::string ProgramDirectory() {
  std::array<char, 4096> path{};
  ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) {
    return "";
  }
  std::string_view program(path.data(), static_cast<std::size_t>(length));
  return std::string(program.substr(0, program.rfind('/')));
}

// The directory with every link resolved, or empty when it does not exist.
std::string RealPath(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr),
                                                         &std::free);
  return real ? std::string(real.get()) : std::string();
}

}  // namespace

bool IsBuildDirectory(const std::string& directory) {
  constexpr std::string_view kCacheDirectory = "CMAKE_CACHEFILE_DIR:INTERNAL=";
  std::ifstream cache(directory + "/CMakeCache.txt");
  const std::string real = RealPath(directory);
  for (std::string line; !real.empty() && std::getline(cache, line);) {
    if (line.starts_with(kCacheDirectory)) {
      return RealPath(line.substr(kCacheDirectory.size())) == real;
    }
  }
  return false;
}

std::vector<std::string> SdlModulePlaces(const std::string& programDirectory, bool inBuildTree) {
  std::vector<std::string> places;
  if (!programDirectory.empty()) {
    // Anyone who can write beside an installed program (a games directory, a download folder)
    // would otherwise have their library run by it.
    if (inBuildTree) {
      places.push_back(programDirectory + "/" + kSdlModuleFile);
    }
    places.push_back(programDirectory + "/" + DUO_DROP_MODULE_RELATIVE_DIR + "/" + kSdlModuleFile);
  }
  places.push_back(std::string(DUO_DROP_MODULE_INSTALL_DIR) + "/" + kSdlModuleFile);
  return places;
}

std::vector<std::string> SdlModulePlaces() {
  const std::string directory = ProgramDirectory();
  return SdlModulePlaces(directory, !directory.empty() && IsBuildDirectory(directory));
}

const DuoSdlModule* LoadSdlModule(const std::vector<std::string>& places) {
  for (const std::string& place : places) {
    if (access(place.c_str(), R_OK) != 0) {
      continue;
    }
    // dlopen counts its loads, so a second load of the same module costs nothing.
    void* handle = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      continue;
    }
    auto entry = reinterpret_cast<DuoSdlModuleEntry>(dlsym(handle, DUO_SDL_MODULE_ENTRY));
    const DuoSdlModule* module = entry != nullptr ? entry(DUO_SDL_MODULE_VERSION) : nullptr;
    if (module != nullptr && module->version == DUO_SDL_MODULE_VERSION &&
        module->size >= sizeof(DuoSdlModule)) {
      return module;
    }
    dlclose(handle);
  }
  return nullptr;
}

}  // namespace duo
