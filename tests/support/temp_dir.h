#pragma once

// Temporary files of the tests, under TMPDIR (default /tmp) as a build machine wants: made with
// a unique name from a stem, such as "duo-e2e"; the caller removes them.

#include <string>
#include <string_view>

namespace duo::test {

// A new folder TMPDIR/STEM-XXXXXX, mode 0700; empty when it cannot be made.
std::string MakeTempDirectory(std::string_view stem);

// A new empty file TMPDIR/STEM-XXXXXX, closed; empty when it cannot be made.
std::string MakeTempFile(std::string_view stem);

}  // namespace duo::test
