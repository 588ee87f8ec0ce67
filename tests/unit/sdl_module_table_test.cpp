// The SDL module's table moves with its version: the header's declarations are held against
// the last version of tests/unit/sdl_module_tables.txt, so that a table changed without a new
// version (a program then calling an older module's function with the wrong arguments) fails.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "sdl_module/module.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The declarations with their comments and spacing taken out: what the compiler sees.
std::string Declarations(const std::string& text) {
  std::string kept;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line.substr(0, line.find("//")));
    for (std::string word; words >> word;) {
      kept += word + " ";
    }
  }
  return kept;
}

// What the header declares after its version, up to its end.
std::string HeaderTable() {
  const std::string header = ReadFile(DUO_DROP_SOURCE_DIR "/src/sdl_module/module.h");
  const std::size_t version = header.find("#define DUO_SDL_MODULE_VERSION");
  const std::size_t start = header.find('\n', version);
  const std::size_t end = header.rfind("#ifdef __cplusplus");
  if (version == std::string::npos || end == std::string::npos || end < start) {
    return "";
  }
  return Declarations(header.substr(start, end - start));
}

// Each version's table from the fixture, by version.
std::map<unsigned, std::string> FixtureTables() {
  std::map<unsigned, std::string> tables;
  std::istringstream lines(ReadFile(DUO_DROP_SOURCE_DIR "/tests/unit/sdl_module_tables.txt"));
  std::string* table = nullptr;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("@version ")) {
      table = &tables[static_cast<unsigned>(std::stoul(line.substr(9)))];
    } else if (table != nullptr) {
      *table += line + "\n";
    }
  }
  for (auto& [version, text] : tables) {
    text = Declarations(text);
  }
  return tables;
}

TEST(SdlModuleTable, IsTheOneItsVersionHadAndEachChangeHadAVersionOfItsOwn) {
  const std::string table = HeaderTable();
  ASSERT_FALSE(table.empty());
  const std::map<unsigned, std::string> tables = FixtureTables();
  ASSERT_FALSE(tables.empty());
  const auto& [last, lastTable] = *tables.rbegin();
  EXPECT_EQ(last, DUO_SDL_MODULE_VERSION)
      << "the header's version is not the last in tests/unit/sdl_module_tables.txt";
  EXPECT_EQ(table, lastTable)
      << "the module's table changed: raise DUO_SDL_MODULE_VERSION and add the new table to "
         "tests/unit/sdl_module_tables.txt as that version";
  unsigned expected = tables.begin()->first;
  for (const auto& [version, text] : tables) {
    EXPECT_EQ(version, expected++) << "the versions go up one at a time";
  }
}

}  // namespace
