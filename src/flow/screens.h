#pragma once

// The program's own screens around the games: the title, the instructions and the questions
// asked between games, in the game's words.

#include <string>
#include <string_view>

#include "console/console.h"

namespace duo {

inline constexpr std::string_view kInstructionsQuestion = "Need Instructions (Y/N) ";
inline constexpr std::string_view kReadyQuestion = "READY TO PLAY (Y/N) ";
inline constexpr std::string_view kAnotherGameQuestion = "Another game (Y/N) ";

// The title rows, the instructions question on row 20; returns the reply.
std::string ShowTitleScreen(Console& console);
// The 22 rows of instructions, the ready question below them; returns the reply.
std::string ShowInstructions(Console& console);

}  // namespace duo
