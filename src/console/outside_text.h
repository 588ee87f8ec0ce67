#pragma once

// Text from outside the program (an environment variable, a path, an argument, a library's
// message) made safe to write into one of the program's messages, so that it cannot move the
// cursor, retitle the window or end the line on the terminal that shows it.

#include <string>
#include <string_view>

namespace duo {

// `text` with every control character written as \xNN, byte by byte: C0 and DEL, C1 whether
// encoded in UTF-8 or as a lone byte, and any byte that is not part of a well-formed UTF-8
// character. Printable ASCII and well-formed UTF-8 stay as they are.
std::string ShownSafely(std::string_view text);

}  // namespace duo
