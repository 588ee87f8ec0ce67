#pragma once

#include <string>

namespace duo {

// The texts of --help and --version, each ending with a line feed.
std::string UsageText();
std::string VersionText();

}  // namespace duo
