#include "sdl_module/module_loader.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>

#include "sdl_module/trusted_file.h"

namespace duo {

namespace {

// The directory of the running program, from the kernel's link to it.
std::string ProgramDirectory() {
  std::array<char, 4096> path{};
  // readlink writes no terminating null, so the text is bounded by the length it returns.
  ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) {
    return "";
  }
  std::string_view program(path.data(), static_cast<std::size_t>(length));
  // A program at /opt/game/bin/play gives /opt/game/bin; one directly under / gives an empty
  // string, which the caller takes as no directory.
  return std::string(program.substr(0, program.rfind('/')));
}

// The build id of the program's own notes, in hex, from the loader's view of it: the first
// object dl_iterate_phdr reports is the program.
int ReadProgramBuildId(dl_phdr_info* info, std::size_t /*size*/, void* data) {
  auto& id = *static_cast<std::string*>(data);
  for (ElfW(Half) index = 0; index < info->dlpi_phnum; ++index) {
    const ElfW(Phdr)& header = info->dlpi_phdr[index];
    if (header.p_type != PT_NOTE) {
      continue;
    }
    const auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + header.p_vaddr);
    const unsigned char* end = at + header.p_memsz;
    while (at + sizeof(ElfW(Nhdr)) <= end) {
      ElfW(Nhdr) note{};
      std::memcpy(&note, at, sizeof note);
      const unsigned char* name = at + sizeof note;
      const unsigned char* desc = name + ((note.n_namesz + 3U) & ~3U);
      at = desc + ((note.n_descsz + 3U) & ~3U);
      if (at > end || note.n_type != NT_GNU_BUILD_ID || note.n_namesz != 4 ||
          std::memcmp(name, "GNU", 4) != 0) {
        continue;
      }
      constexpr std::string_view kDigits = "0123456789abcdef";
      for (const unsigned char* byte = desc; byte < desc + note.n_descsz; ++byte) {
        id += kDigits[*byte >> 4U];
        id += kDigits[*byte & 15U];
      }
      return 1;
    }
  }
  return 1;
}

// The first line of a trusted file, or nothing.
std::optional<std::string> TrustedFirstLine(const std::string& path) {
  const TrustedFile file(path);
  if (file.fd() < 0) {
    return std::nullopt;
  }
  std::ifstream in(file.ProcPath());
  std::string line;
  if (!std::getline(in, line)) {
    return std::nullopt;
  }
  return line;
}

}  // namespace

std::string ProgramBuildId() {
  std::string id;
  dl_iterate_phdr(ReadProgramBuildId, &id);
  return id;
}

bool IsBuildDirectory(const std::string& directory, std::string_view buildId) {
  const std::optional<std::string> mark = TrustedFirstLine(directory + "/" + kBuildMarkFile);
  return !buildId.empty() && mark == buildId;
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
  return SdlModulePlaces(directory,
                         !directory.empty() && IsBuildDirectory(directory, ProgramBuildId()));
}

const DuoSdlModule* LoadSdlModule(const std::vector<std::string>& places, std::string* refusal) {
  std::string firstRefusal;
  for (const std::string& place : places) {
    const TrustedFile file(place);
    if (file.fd() < 0) {
      if (firstRefusal.empty()) {
        firstRefusal = file.refusal();
      }
      continue;
    }
    // Through the descriptor checked, so that no other file is loaded in its place. dlopen
    // counts its loads of a file, so a second load of the same module costs nothing.
    void* handle = dlopen(file.ProcPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      if (firstRefusal.empty()) {
        firstRefusal = place + " cannot be loaded";
      }
      continue;
    }
    auto entry = reinterpret_cast<DuoSdlModuleEntry>(dlsym(handle, DUO_SDL_MODULE_ENTRY));
    const DuoSdlModule* module = entry != nullptr ? entry(DUO_SDL_MODULE_VERSION) : nullptr;
    if (module != nullptr && module->version == DUO_SDL_MODULE_VERSION &&
        module->size >= sizeof(DuoSdlModule)) {
      return module;
    }
    dlclose(handle);
    if (firstRefusal.empty()) {
      firstRefusal = place + " is not a module of this version of the program";
    }
  }
  if (refusal != nullptr) {
    *refusal = firstRefusal.empty() ? std::string(kSdlModuleFile) + " was not found" : firstRefusal;
  }
  return nullptr;
}

}  // namespace duo
