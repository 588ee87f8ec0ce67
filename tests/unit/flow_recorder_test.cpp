/*
 * Checks what a GameRecorder is told while RunProgram plays from a fixed first deal, 42.
 * RecordedRun feeds raw keys to the program and hands it a log and a KeptGames, which notes each
 * call in order along with the last tone started. The tests compare these notes with the log, for
 * finished games and for one cut short.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/program.h"
#include "play/recorder.h"
#include "support/game_rig.h"

namespace duo {
namespace {

constexpr int kClick = 12500;

// Keeps each game it is told of, with the last tone started at that moment, and what it is
// told in order ("dealt 42", "ended 42").
class KeptGames : public GameRecorder {
 public:
  explicit KeptGames(const test::RecordingSpeaker& speaker) : speaker_(speaker) {}
  void GameDealt(const DealRecord& record) override {
    EXPECT_EQ(record.result, DealResult::NotFinished);
    told.push_back("dealt " + std::to_string(record.deal));
  }
  void GameEnded(const DealRecord& record) override {
    games.push_back(record);
    // Zero stands for no tone started yet, since back() must not be called on an empty list.
    lastTones.push_back(speaker_.tones.empty() ? 0 : speaker_.tones.back().frequency);
    told.push_back("ended " + std::to_string(record.deal));
  }
  std::vector<DealRecord> games;
  std::vector<int> lastTones;
  std::vector<std::string> told;

 private:
  const test::RecordingSpeaker& speaker_;
};

struct RecordedRun {
  explicit RecordedRun(const std::string& keys) {
    rig.keyboard.Type(keys);
    try {
      status = RunProgram(rig.console, rig.clock, 42, log, &kept);
    } catch (const SessionEnd& end) {
      status = end.status;
    }
  }
  test::GameRig rig;
  DealLog log;
  // Declared after rig, so the speaker it refers to is built first and destroyed last.
  KeptGames kept{rig.speaker};
  int status = -1;
};

// The parentheses matter: with braces this would be a string of two characters, not seven Enters.
const std::string kPassSeven(7, '\r');  // nine cards dealt: over the edge

TEST(Recorder, EachGameIsToldOnceAsItsOutcomeIsDecidedBeforeItsTones) {
  RecordedRun run("n\r" + kPassSeven + "y\r" + kPassSeven + "n\r");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.log.size(), 2u);
  ASSERT_EQ(run.kept.games.size(), 2u);
  for (std::size_t game = 0; game < 2; ++game) {
    EXPECT_EQ(run.kept.games[game].deal, run.log[game].deal);
    EXPECT_EQ(run.kept.games[game].result, DealResult::LostOverTheEdge);
    // Over the edge, the sweep follows the last card's click, so a click here proves the call came
    // first.
    EXPECT_EQ(run.kept.lastTones[game], kClick) << "the sweep had not begun";
  }
}

TEST(Recorder, AGameCutShortIsToldDealtButNotEndedAndStaysInTheLog) {
  RecordedRun run("n\r" + kPassSeven + "y\r\r");  // the input ends in the second game
  ASSERT_EQ(run.log.size(), 2u);
  EXPECT_EQ(run.log[1].result, DealResult::NotFinished);
  ASSERT_EQ(run.kept.games.size(), 1u);
  EXPECT_EQ(run.kept.games[0].deal, 42u);
  // Only the first deal number is chosen by the test; the second is taken from the log.
  const std::string second = std::to_string(run.log[1].deal);
  EXPECT_EQ(run.kept.told, (std::vector<std::string>{"dealt 42", "ended 42", "dealt " + second}));
}

}  // namespace
}  // namespace duo
