#pragma once

// The program's own screens around the games: the title, the instructions and the questions
// asked between games, in the game's words.

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "play/events.h"

namespace duo {

inline constexpr std::string_view kInstructionsQuestion = "Need Instructions (Y/N) ";
inline constexpr std::string_view kReadyQuestion = "READY TO PLAY (Y/N) ";
inline constexpr std::string_view kAnotherGameQuestion = "Another game (Y/N) ";

// The title rows, the instructions question on row 20; returns the reply. `events` is told of
// each line and the question.
std::string ShowTitleScreen(Console& console, GameEvents& events);
// The 22 rows of instructions, the ready question below them; returns the reply. `events` is
// told of the instructions as whole sentences, not as the rows they are broken into.
std::string ShowInstructions(Console& console, GameEvents& events);
// The instructions' words, one whole sentence each, blanks between words made single.
std::vector<std::string> InstructionSentences();

}  // namespace duo
