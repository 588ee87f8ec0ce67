#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "cli/option_table.h"

namespace duo {
namespace {

std::string Read(const std::string& path) {
  std::ifstream file(std::string(DUO_DROP_SOURCE_DIR) + "/" + path);
  std::ostringstream text;
  text << file.rdbuf();
  EXPECT_FALSE(text.str().empty()) << path;
  return text.str();
}

// The names that `pattern`'s first group finds in `text`, with "--" before them.
std::set<std::string> Names(const std::string& text, const std::regex& pattern) {
  std::set<std::string> names;
  for (std::sregex_iterator at(text.begin(), text.end(), pattern), end; at != end; ++at) {
    names.insert("--" + std::regex_replace((*at)[1].str(), std::regex(R"(\\-)"), "-"));
  }
  return names;
}

// The text from the line `start` up to the first line after it that matches `next`.
std::string Section(const std::string& text, const std::string& start, const std::regex& next) {
  const std::size_t from = text.find(start);
  EXPECT_NE(from, std::string::npos) << start;
  const std::string rest = text.substr(from == std::string::npos ? text.size() : from + 1);
  std::smatch found;
  return std::regex_search(rest, found, next) ? rest.substr(0, found.position(0)) : rest;
}

std::set<std::string> TableNames(bool pageOnly) {
  std::set<std::string> names;
  for (const OptionSpec& option : OptionTable()) {
    if (!pageOnly || option.onPage) {
      names.insert(std::string(option.name));
    }
  }
  return names;
}

// Every option of the table is described where users look, and nothing else is: in the manual
// page's OPTIONS (each a tagged paragraph), the README's Options (each a bullet), and the page's
// address mapping (the parameters front.js passes on).
TEST(OptionTable, TheManualPageTheReadmeAndThePageNameItsOptions) {
  const std::string manual =
      Section(Read("doc/duo-drop.6"), "\n.SH OPTIONS", std::regex(R"(\n\.SH )"));
  EXPECT_EQ(Names(manual, std::regex(R"(\n\.TP\n\.BI? \\-\\-([a-z][a-z\\-]*))")), TableNames(false))
      << "doc/duo-drop.6";

  // A bullet's head, before its colon, names its options: "- `--help` and `--version`: ...".
  std::string heads;
  std::istringstream readme(Section(Read("README.md"), "\n## Options", std::regex("\n## ")));
  for (std::string line; std::getline(readme, line);) {
    if (line.starts_with("- ")) {
      heads += line.substr(0, line.find(": ")) + "\n";
    }
  }
  EXPECT_EQ(Names(heads, std::regex("`--([a-z][a-z-]*)")), TableNames(false)) << "README.md";

  const std::string page = Read("src/web/front.js");
  std::set<std::string> mapped = Names(page, std::regex(R"(name === '([a-z-]+)')"));
  EXPECT_EQ(mapped, TableNames(true)) << "src/web/front.js";
}

}  // namespace
}  // namespace duo
