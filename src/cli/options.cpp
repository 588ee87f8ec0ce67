#include "cli/options.h"

namespace duo {

CommandLine ParseCommandLine(std::span<const char* const>, const char*) { return {}; }

}  // namespace duo
