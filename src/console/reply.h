#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace duo {

// How a typed line is read as a reply; an empty optional means the line is refused.
std::optional<std::string> ReadTextReply(std::string_view line);
std::optional<float> ReadNumberReply(std::string_view line);
// `text` without the blanks at either end, as a reply is read.
std::string_view TrimBlanks(std::string_view text);

}  // namespace duo
