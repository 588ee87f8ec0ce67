#include <gtest/gtest.h>

#include <fstream>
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

// The option names in `text`: "--" and the letters and dashes after each `marker` (a manual
// page's "\-" read as "-").
std::set<std::string> Names(const std::string& text, const std::string& marker) {
  std::set<std::string> names;
  for (std::size_t at = text.find(marker); at != std::string::npos;
       at = text.find(marker, at + 1)) {
    std::string name;
    for (std::size_t i = at + marker.size(); i < text.size(); ++i) {
      if (text.compare(i, 2, "\\-") == 0) {
        name += '-';
        ++i;
      } else if ((text[i] >= 'a' && text[i] <= 'z') || text[i] == '-') {
        name += text[i];
      } else {
        break;
      }
    }
    if (!name.empty()) {
      names.insert("--" + name);
    }
  }
  return names;
}

// The text from `start` up to the next `next` after it.
std::string Section(const std::string& text, const std::string& start, const std::string& next) {
  const std::size_t from = text.find(start);
  EXPECT_NE(from, std::string::npos) << start;
  if (from == std::string::npos) {
    return "";
  }
  const std::size_t end = text.find(next, from + start.size());
  return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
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
  // Each option's paragraph starts ".TP", then ".B \-\-name" or ".BI \-\-name ...".
  const std::string manual = Section(Read("doc/duo-drop.6"), "\n.SH OPTIONS", "\n.SH ");
  std::set<std::string> described = Names(manual, "\n.TP\n.B \\-\\-");
  described.merge(Names(manual, "\n.TP\n.BI \\-\\-"));
  EXPECT_EQ(described, TableNames(false)) << "doc/duo-drop.6";

  // A bullet's head, before its colon, names its options: "- `--help` and `--version`: ...".
  std::string heads;
  std::istringstream readme(Section(Read("README.md"), "\n## Options", "\n## "));
  for (std::string line; std::getline(readme, line);) {
    if (line.starts_with("- ")) {
      heads += line.substr(0, line.find(": ")) + "\n";
    }
  }
  EXPECT_EQ(Names(heads, "`--"), TableNames(false)) << "README.md";

  EXPECT_EQ(Names(Read("src/web/front.js"), "name === '"), TableNames(true)) << "src/web/front.js";
}

}  // namespace
}  // namespace duo
