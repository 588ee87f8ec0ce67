#pragma once

// The command line's options, once: each one's name, the kind of value it takes and its lines of
// help. The parser (cli/options.h) reads them from here and the usage text (cli/usage.h) is made
// from here; a test holds the manual page, the README and the page's address to the same names.
// A new option is a line here, its effect in Apply (options.cpp), and its words in the manual
// page and the README.

#include <span>
#include <string_view>

namespace duo {

enum class OptionKey {
  Quiet,
  Ascii,
  NoColour,
  Window,
  Plain,
  Deal,
  Winnable,
  Daily,
  Stats,
  NoRecord,
  Help,
  Version
};

enum class OptionValue {
  None,        // a flag: "--name" alone, and "--name=..." is refused
  DealNumber,  // "--name N" or "--name=N", N a deal number (0 to kLargestDeal)
};

struct OptionSpec {
  std::string_view name;  // in full, as typed: "--quiet"
  OptionKey key;
  OptionValue value;
  // The usage text's lines for it: the first beside the name (after its value's name, "N",
  // for an option with a value), the others below it; '\n' between them.
  std::string_view help;
  // The page's address takes it as "?name" (or "?name=N"), as the command line does.
  bool onPage;
};

std::span<const OptionSpec> OptionTable();
// The option of that name, or null.
const OptionSpec* FindOption(std::string_view name);

}  // namespace duo
