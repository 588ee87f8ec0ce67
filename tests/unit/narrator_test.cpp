// The narrator at each step of scripted games on the fakes: what is said, in order, between the
// answers typed.
#include "narrator/narrator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cards/card_words.h"
#include "cards/deck.h"
#include "flow/program.h"
#include "narrator/narrated_ports.h"
#include "play/winnable.h"
#include "support/fakes.h"
#include "support/game_scripts.h"
#include "table/card_face.h"

namespace duo::narrator {
namespace {

// The fakes' keys, each line typed put in the transcript as "> line" once its ENTER is taken.
class TypingKeyboard : public Keyboard {
 public:
  explicit TypingKeyboard(std::vector<std::string>& transcript) : transcript_(transcript) {}
  Key NextKey() override {
    const Key key = keys.NextKey();
    if (key.kind == Key::Kind::Character) {
      line_ += key.character;
    } else if (key.kind == Key::Kind::Enter) {
      transcript_.push_back("> " + line_);
      line_.clear();
    }
    return key;
  }
  test::ScriptedKeyboard keys;

 private:
  std::vector<std::string>& transcript_;
  std::string line_;
};

// A run of the program on the fakes with the narrator listening in.
struct NarratedRun {
  std::vector<std::string> transcript;
  Narrator narrator{[this](const std::string& line) { transcript.push_back(line); }};
  test::FakeClock clock;
  test::MemoryDisplay memory;
  TypingKeyboard typing{transcript};
  test::RecordingSpeaker quiet{clock};
  NarratedKeyboard keyboard{typing, narrator};
  NarratedSpeaker speaker{quiet, narrator};
  Console console{memory, keyboard, speaker};
  DealLog log;

  void Play(std::uint32_t deal, const std::vector<std::string>& answers) {
    for (const std::string& answer : answers) {
      typing.keys.TypeLine(answer);
    }
    try {
      RunProgram(console, clock, deal, log, nullptr, &narrator);
    } catch (const SessionEnd&) {
    }
  }
};

// Deal 7, every even pair taken: a refused claim, a line refused, then the whole deal.
const std::vector<std::string> kDealSeven = test::DealSevenAnswers();

std::vector<std::string> Lines(const std::vector<std::string>& transcript, std::size_t from,
                               std::size_t count) {
  return {transcript.begin() + static_cast<std::ptrdiff_t>(from),
          transcript.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

std::size_t IndexOf(const std::vector<std::string>& transcript, const std::string& line) {
  for (std::size_t i = 0; i < transcript.size(); ++i) {
    if (transcript[i] == line) {
      return i;
    }
  }
  ADD_FAILURE() << "never said: " << line;
  return 0;
}

TEST(Narrator, SaysTheCardsThePairsTheRefusalsAndACueAtEachNewCard) {
  NarratedRun run;
  run.Play(7, kDealSeven);
  const auto& said = run.transcript;
  const std::size_t ready = IndexOf(said, "READY TO PLAY (Y/N) ?");
  EXPECT_EQ(Lines(said, ready, 22), (std::vector<std::string>{
                                        "READY TO PLAY (Y/N) ?",
                                        "> y",
                                        "game 1, deal 7",
                                        "six of clubs, place 1; 39 left",
                                        "eight of hearts, place 2; 38 left",
                                        "EVEN PAIR (Last number) ?",
                                        "> 7",
                                        "NOT LAST TWO CARDS",
                                        "refused",  // once for the five beeps
                                        "EVEN PAIR (Last number) ?",
                                        "> 2",
                                        "places 1 and 2 taken away; the table is empty",
                                        "four of clubs, place 1; 37 left",
                                        "eight of clubs, place 2; 36 left",
                                        "pair or pass?",
                                        "> x",
                                        "Redo from start",
                                        "EVEN PAIR (Last number) ?",
                                        "> 2",
                                        "places 1 and 2 taken away; the table is empty",
                                        "seven of clubs, place 1; 35 left",
                                        "ten of clubs, place 2; 34 left",
                                    }));
  EXPECT_EQ(Lines(said, said.size() - 7, 7),
            (std::vector<std::string>{"ace of diamonds, place 8; 0 left", "pair or pass?", "> ",
                                      "LAST CARD -- LOSER --", "8 cards left",
                                      "Another game (Y/N) ?", "> n"}));
}

// Every card's name: "ace of clubs" ... "ten of spades".
std::set<std::string> CardNames() {
  std::set<std::string> names;
  for (const char* rank :
       {"ace", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"}) {
    for (const char* suit : {"clubs", "hearts", "diamonds", "spades"}) {
      names.insert(std::string(rank) + " of " + suit);
    }
  }
  return names;
}

// The card and the count of a dealt card's line ("six of clubs, place 3; 36 left"), if it is one.
std::optional<std::pair<std::string, int>> DealtCard(const std::string& line) {
  static const std::set<std::string> kNames = CardNames();
  const auto place = line.find(", place ");
  const auto count = line.find("; ");
  if (place == std::string::npos || count == std::string::npos || !line.ends_with(" left")) {
    return std::nullopt;
  }
  const std::string name = line.substr(0, place);
  const std::string number = line.substr(place + 8, count - place - 8);
  EXPECT_TRUE(kNames.contains(name)) << line;
  EXPECT_TRUE(number.size() == 1 && number[0] >= '1' && number[0] <= '8') << line;
  return std::pair{name, std::stoi(line.substr(count + 2))};
}

// What a player or a script leans on all through the game: every card of the deal named once,
// the count going down by one each, and a question or the cue before every answer.
TEST(Narrator, NamesEveryCardOnceAndMarksEveryWait) {
  NarratedRun run;
  run.Play(7, kDealSeven);
  std::set<std::string> names;
  int left = 40;
  std::string before;
  for (const std::string& line : run.transcript) {
    if (const auto card = DealtCard(line)) {
      EXPECT_EQ(card->second, --left) << line;
      EXPECT_TRUE(names.insert(card->first).second) << line;
    }
    if (line.starts_with("> ")) {
      EXPECT_TRUE(before.ends_with("?")) << "before " << line << ": " << before;
    }
    EXPECT_EQ(line.find_first_of("\x1b\xdd\xde"), std::string::npos) << line;
    before = line;
  }
  EXPECT_EQ(left, 0);
  EXPECT_EQ(names.size(), 40u);
}

// A line longer than the console takes: its keys beyond are refused, said once for the line.
TEST(Narrator, OneRefusalForAWholeLineTooLong) {
  NarratedRun run;
  run.Play(7, {std::string(300, 'z')});
  EXPECT_EQ(Lines(run.transcript, IndexOf(run.transcript, "Need Instructions (Y/N) ?"), 4),
            (std::vector<std::string>{"Need Instructions (Y/N) ?", "refused",
                                      "> " + std::string(300, 'z'), "game 1, deal 7"}));
}

// Refused lines at the title scroll the screen: each refusal is said once, and nothing else.
TEST(Narrator, ScrolledLinesAreNotSaidAgain) {
  NarratedRun run;
  run.Play(7, {"a,", "b,", "c,", "d,", "n", "n"});
  const std::size_t first = IndexOf(run.transcript, "> a,");
  std::vector<std::string> expected;
  for (const char* answer : {"> a,", "> b,", "> c,", "> d,"}) {
    expected.insert(expected.end(), {answer, "Redo from start", "Need Instructions (Y/N) ?"});
  }
  EXPECT_EQ(Lines(run.transcript, first, expected.size()), expected);
}

// The answers of a player who claims every even pair (or none): a place number, or "" to pass.
std::vector<std::string> Answers(std::uint32_t deal, bool claims) {
  std::vector<int> row;
  std::vector<std::string> answers;
  for (int value : DealtValues(deal)) {
    if (row.size() == kPlaces) {
      break;
    }
    row.push_back(value);
    if (row.size() > 1) {
      const bool even = claims && (row[row.size() - 1] + row[row.size() - 2]) % 2 == 0;
      answers.push_back(even ? std::to_string(row.size()) : "");
      if (even) {
        row.resize(row.size() - 2);
      }
    }
  }
  return answers;
}

// The table as the words tell it: each dealt card put in its place, each pair taken away, and
// the card said to be last checked against it.
std::array<std::string, kPlaces> TableOfWords(const std::vector<std::string>& said) {
  std::array<std::string, kPlaces> table;
  for (const std::string& line : said) {
    if (const auto card = DealtCard(line)) {
      table[static_cast<std::size_t>(line[line.find(", place ") + 8] - '1')] = card->first;
    } else if (line.starts_with("places ") && line.find(" taken away; ") != std::string::npos) {
      const auto left = static_cast<std::size_t>(line[7] - '1');
      table[left] = table[left + 1] = "";
      const std::string rest = line.substr(line.find("; ") + 2);
      if (left == 0) {
        EXPECT_EQ(rest, "the table is empty");
      } else {
        EXPECT_EQ(rest, table[left - 1] + " is last, place " + std::to_string(left));
      }
    }
  }
  return table;
}

// The card names the screen shows in each place.
std::array<std::string, kPlaces> TableOnScreen(const Screen& screen) {
  std::array<std::string, kPlaces> table;
  for (int place = 1; place <= kPlaces; ++place) {
    const int column = SlotColumn(place);
    for (int card = 1; card <= cards::kDeckSize; ++card) {
      const std::string name = cards::CardWords(card);
      const char rank = "A23456789T"[std::min((card - 1) % 13, 9)];
      if ((card - 1) % 13 < 10 && screen.At(kCardTopRow, column + 1).code == rank &&
          screen.At(kCardTopRow + kCardHeight / 2, column + 3).code == (card - 1) / 13 + 3) {
        table[static_cast<std::size_t>(place - 1)] = name;
      }
    }
  }
  return table;
}

// A whole game to each outcome: the words alone give the table the screen ends with, and the
// game's last lines say how it ended.
TEST(Narrator, AWholeGameToEachOutcomeInWordsThatKeepTheTable) {
  struct Case {
    std::uint32_t deal;
    bool claims;
    std::vector<std::string> last;
  };
  const Case cases[] = {
      {6223360,
       true,
       {"places 1 and 2 taken away; the table is empty", "LAST CARD -- WINNER --",
        "Another game (Y/N) ?"}},
      {7, true, {"> ", "LAST CARD -- LOSER --", "8 cards left", "Another game (Y/N) ?"}},
      {42,
       false,
       {"> ", "ace of diamonds goes over the edge; 31 left", "OVER THE EDGE -- LOSER --",
        "Another game (Y/N) ?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deal);
    std::vector<std::string> answers = {"n"};
    for (const std::string& answer : Answers(c.deal, c.claims)) {
      answers.push_back(answer);
    }
    NarratedRun run;
    run.Play(c.deal, answers);
    const auto& said = run.transcript;
    EXPECT_EQ(said.at(5), "game 1, deal " + std::to_string(c.deal));
    const auto last = Lines(said, said.size() - c.last.size(), c.last.size());
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(TableOfWords(said), TableOnScreen(run.memory.shown));
  }
}

// The cue stands for the pair question only right after it was said in full: a new game's first
// pair question follows "Another game", and is said whole.
TEST(Narrator, ANewGamesFirstPairQuestionIsSaidWhole) {
  NarratedRun run;
  run.Play(42, {"n", "", "", "", "", "", "", "", "y", ""});
  const std::size_t again = IndexOf(run.transcript, "> y");
  ASSERT_LT(again + 7, run.transcript.size());
  EXPECT_TRUE(run.transcript[again + 1].starts_with("game 2, deal ")) << run.transcript[again + 1];
  EXPECT_EQ(run.transcript[again + 4], "EVEN PAIR (Last number) ?");
  EXPECT_EQ(run.transcript[again + 7], "pair or pass?");
}

TEST(Narrator, ReadsTheTableAgainAtAnyQuestion) {
  NarratedRun run;
  std::vector<std::vector<std::string>> readings;
  run.typing.keys.beforeKey = [&] {
    const bool atPair = (run.narrator.Waiting() == Question::PairClaim);
    if (readings.size() < 3 && (atPair || readings.empty())) {
      const std::size_t from = run.transcript.size();
      run.narrator.ReadTable();
      readings.emplace_back(run.transcript.begin() + static_cast<std::ptrdiff_t>(from),
                            run.transcript.end());
      readings.back().push_back(atPair ? "(at the pair question)" : "(elsewhere)");
    }
  };
  run.Play(7, {"n", "", ""});
  EXPECT_EQ(readings,
            (std::vector<std::vector<std::string>>{
                {"Need Instructions (Y/N) ?", "(elsewhere)"},  // no table to read
                {"six of clubs, place 1", "eight of hearts, place 2", "38 left",
                 "EVEN PAIR (Last number) ?", "(at the pair question)"},
                {"six of clubs, place 1", "eight of hearts, place 2", "four of clubs, place 3",
                 "37 left", "EVEN PAIR (Last number) ?", "(at the pair question)"},
            }));
}

TEST(Narrator, KnowsThePairQuestionOnlyBeforeItsAnswerIsTyped) {
  NarratedRun run;
  std::vector<bool> atPair;
  run.typing.keys.beforeKey = [&] {
    atPair.push_back((run.narrator.Waiting() == Question::PairClaim));
  };
  run.Play(7, {"n", "2"});
  // n and ENTER at the title; 2 and ENTER at the pair question; there again as the keys end.
  EXPECT_EQ(atPair, (std::vector<bool>{false, false, true, false, true}));
}

}  // namespace
}  // namespace duo::narrator
