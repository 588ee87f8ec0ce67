#pragma once

// The answers of whole games that the tests and the benchmarks play, kept once: one answer a
// question, in the order the game asks.

#include <string>
#include <vector>

namespace duo::test {

// Deal 7 with every even pair taken, a claim refused and a line refused on the way (the fifth
// answer, `refusedLine`), to its end: lost with 8 cards left, and no other game.
std::vector<std::string> DealSevenAnswers(const std::string& refusedLine = "x");

// The answers as typed: each followed by a line feed.
std::string TypedAnswers(const std::vector<std::string>& answers);

}  // namespace duo::test
