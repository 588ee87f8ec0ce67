#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/ports.h"

namespace duo::test {

// What `keys` type, written back as text: a character as itself, ENTER as '\r', BACKSPACE as
// '\b', and any other key as `other` (nothing by default: it types nothing the game takes).
std::string TypedText(const std::vector<Key>& keys, std::string_view other = "");

}  // namespace duo::test
