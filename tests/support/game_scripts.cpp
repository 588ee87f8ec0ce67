/*
 * Keeps a whole game's answers as a list and joins them into typed input, where an empty answer
 * becomes a bare line feed: "y" and "" give "y\n\n".
 */
#include "support/game_scripts.h"

namespace duo::test {

std::vector<std::string> DealSevenAnswers(const std::string& refusedLine) {
  return {"y", "y", "7", "2", refusedLine, "2", "", "",  "",  "",  "6", "5", "4", "",
          "",  "5", "4", "3", "",          "3", "", "",  "4", "3", "2", "2", "",  "3",
          "",  "",  "",  "5", "",          "",  "", "7", "",  "",  "",  "n"};
}

std::string TypedAnswers(const std::vector<std::string>& answers) {
  std::string typed;
  for (const std::string& answer : answers) {
    typed += answer + "\n";
  }
  return typed;
}

}  // namespace duo::test
