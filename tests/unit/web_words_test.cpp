// The page's scripts hold none of the game's words: they learn the question waiting and what
// happens from the program (its events, the narrator, the tap rule), so a change of the game's
// words can never break them. The words are those the game itself tells, from a run on the fakes
// that meets every question and refusal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "flow/program.h"
#include "play/events.h"
#include "support/game_rig.h"

namespace duo {
namespace {

class Words : public GameEvents {
 public:
  void TextShown(std::string_view text) override { Keep(text); }
  void ClaimRefused(float, std::string_view words) override { Keep(words); }
  void QuestionAsked(Question, std::string_view words) override { Keep(words); }
  void OutcomeReached(const GameOutcome& outcome) override { Keep(outcome.words); }
  void LineRefused(std::string_view words) override { Keep(words); }
  std::set<std::string> kept;

 private:
  void Keep(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    kept.emplace(text.substr(first, text.find_last_not_of(' ') - first + 1));
  }
};

TEST(PageScripts, HoldNoTextTheGameWrites) {
  test::GameRig rig;
  // A comma refused at the title; an odd pair, a place beyond the table, a place not last and a
  // line that is no number at the pair question; then passes until a card goes over the edge.
  for (const char* answer : {"a,", "y", "y", "2", "9", "3", "x", "", "", "", "", "", "", "", "n"}) {
    rig.keyboard.TypeLine(answer);
  }
  Words words;
  EXPECT_EQ(RunProgram(rig.console, rig.clock, 42, rig.log, nullptr, &words), 0);
  for (const char* text :
       {"EVEN PAIR (Last number)", "Need Instructions (Y/N)", "READY TO PLAY (Y/N)",
        "Another game (Y/N)", "Redo from start", "NOT LAST TWO CARDS", "NOT AN EVEN PAIR",
        "WE DON'T HAVE A  9", "OVER THE EDGE -- LOSER --"}) {
    EXPECT_TRUE(words.kept.contains(text)) << "the run never met: " << text;
  }
  int scripts = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(DUO_DROP_SOURCE_DIR) + "/src/web")) {
    if (entry.path().extension() != ".js") {
      continue;
    }
    ++scripts;
    std::ifstream file(entry.path());
    std::stringstream script;
    script << file.rdbuf();
    for (const std::string& text : words.kept) {
      EXPECT_EQ(script.str().find(text), std::string::npos)
          << entry.path().filename() << " holds the game's \"" << text << "\"";
    }
  }
  EXPECT_GT(scripts, 0);
}

}  // namespace
}  // namespace duo
