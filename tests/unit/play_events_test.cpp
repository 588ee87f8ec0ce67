// The game's events on the fakes, against the game itself: a table kept from the events alone
// matches the cards the screen shows at every wait, a player who knows the table only from the
// events can play (and win) a game, and each answer is told as the game took it.
#include "play/events.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "flow/program.h"
#include "support/game_rig.h"
#include "table/card_face.h"
#include "table/table_screen.h"

namespace duo {
namespace {

constexpr int kNoCard = 0;

// Keeps the table from the events alone, every event as a line, and answers each question: the
// pair question as a player who claims every even pair would (or passes, when `claims` is
// false), the others from a script.
class EventPlayer : public GameEvents {
 public:
  EventPlayer(test::ScriptedKeyboard& keys, std::deque<std::string> answers, bool claims)
      : keys_(keys), answers_(std::move(answers)), claims_(claims) {}

  void TextShown(std::string_view) override {}
  void GameBegins(int number, std::uint32_t deal) override {
    cards.fill(kNoCard);
    left_ = 40;
    Tell("game " + std::to_string(number) + " deal " + std::to_string(deal));
  }
  void CardDealt(PlacedCard card, int cardsInDeck) override {
    EXPECT_EQ(cards[card.place - 1], kNoCard) << "a card dealt onto another";
    EXPECT_TRUE(card.place == 1 || cards[card.place - 2] != kNoCard) << "a gap left";
    EXPECT_EQ(cardsInDeck, --left_);
    cards[card.place - 1] = card.card;
  }
  void PairTaken(int leftPlace, std::optional<PlacedCard> last) override {
    EXPECT_TRUE(cards[leftPlace - 1] != kNoCard && cards[leftPlace] != kNoCard);
    EXPECT_TRUE(leftPlace + 1 == kSlots || cards[leftPlace + 1] == kNoCard) << "not the last";
    cards[leftPlace - 1] = cards[leftPlace] = kNoCard;
    if (leftPlace > 1) {
      EXPECT_TRUE(last && last->place == leftPlace - 1 && last->card == cards[leftPlace - 2]);
    } else {
      EXPECT_FALSE(last);
    }
    Tell("taken " + std::to_string(leftPlace));
  }
  void ClaimRefused(float claim, std::string_view words) override {
    Tell("refused " + std::to_string(static_cast<int>(claim)) + ": " + std::string(words));
  }
  void TakenAsPass(std::string_view answer) override {
    Tell("passed '" + std::string(answer) + "'");
  }
  void QuestionAsked(Question which, std::string_view words) override {
    Tell("asked " + std::string(words));
    Answer(which);
  }
  void OutcomeReached(const GameOutcome& outcome) override {
    outcomes.push_back(outcome);
    Tell("outcome " + std::string(outcome.words));
  }
  void LineRefused(std::string_view words) override {
    Tell(std::string(words));
    Answer(Question::Instructions);  // asked again: the next scripted answer
  }

  std::array<int, kSlots> cards{};
  std::vector<std::string> told;
  std::vector<GameOutcome> outcomes;

 private:
  void Tell(std::string line) { told.push_back(std::move(line)); }
  int Value(int card) const { return std::min((card - 1) % 13 + 1, 10); }
  void Answer(Question which) {
    if (which == Question::PairClaim && answers_.empty()) {
      int last = kSlots;
      while (cards[last - 1] == kNoCard) {
        --last;
      }
      const bool even = (Value(cards[last - 1]) + Value(cards[last - 2])) % 2 == 0;
      keys_.TypeLine(claims_ && even ? std::to_string(last) : "");
    } else if (!answers_.empty()) {
      keys_.TypeLine(answers_.front());
      answers_.pop_front();
    }
  }

  test::ScriptedKeyboard& keys_;
  std::deque<std::string> answers_;
  bool claims_;
  int left_ = 40;
};

// The card number shown in each place, from the faces' rank and suit cells; kNoCard for none.
std::array<int, kSlots> CardsShown(const Screen& screen) {
  static constexpr std::string_view kRanks = "A23456789T";
  std::array<int, kSlots> shown{};
  for (int place = 1; place <= kSlots; ++place) {
    const int column = SlotColumn(place);
    const auto rank = kRanks.find(static_cast<char>(screen.At(kCardTopRow, column + 1).code));
    const int suit = screen.At(kCardTopRow + kCardHeight / 2, column + 3).code;
    if (rank != std::string_view::npos && suit >= 3 && suit <= 6) {
      shown[place - 1] = (suit - 3) * 13 + static_cast<int>(rank) + 1;
    }
  }
  return shown;
}

struct EventRun {
  EventRun(std::uint32_t deal, std::deque<std::string> answers, bool claims)
      : player(rig.keyboard, std::move(answers), claims) {
    rig.keyboard.beforeKey = [this] {
      if (rig.View().At(kPlaceNumberRow, SlotColumn(1) + 2).code == '1') {  // a table is shown
        EXPECT_EQ(CardsShown(rig.View()), player.cards) << "key " << rig.keyboard.taken;
        ++checked;
      }
    };
    player.LineRefused({});  // the first answer, to the title's question
    player.told.clear();
    try {
      RunProgram(rig.console, rig.clock, deal, rig.log, nullptr, &player);
    } catch (const SessionEnd&) {
    }
  }
  test::GameRig rig;
  EventPlayer player;
  int checked = 0;
};

TEST(GameEvents, KeepTheTableTheScreenShowsToEveryOutcome) {
  struct Case {
    std::uint32_t deal;
    bool claims;
    DealResult result;
    int cardsOnTable;
    int cardsInDeck;
    std::optional<int> overTheEdge;
  };
  const Case cases[] = {
      {6223360, true, DealResult::Won, 0, 0, std::nullopt},
      {7, true, DealResult::LostCardsLeft, 8, 0, std::nullopt},
      {42, false, DealResult::LostOverTheEdge, 8, 31, 14},  // the ace of diamonds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deal);
    EventRun run(c.deal, {"n"}, c.claims);
    ASSERT_EQ(run.player.outcomes.size(), 1u);
    const GameOutcome& outcome = run.player.outcomes[0];
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.cardsOnTable, c.cardsOnTable);
    EXPECT_EQ(outcome.cardsInDeck, c.cardsInDeck);
    EXPECT_EQ(outcome.overTheEdge, c.overTheEdge);
    EXPECT_EQ(run.rig.log.at(0).result, c.result);
    EXPECT_GT(run.checked, 7);
    EXPECT_EQ(run.player.told.front(), "asked Need Instructions (Y/N) ");
    EXPECT_EQ(run.player.told.back(), "asked Another game (Y/N) ");
  }
}

// Each kind of answer at the pair question, told as the game took it: refusals with their words,
// "Redo from start", a pass typed (but not an empty or blank answer), a pair taken.
TEST(GameEvents, TellEachAnswerAsTheGameTookIt) {
  EventRun run(7, {"n", "7", "9", "2", "x", "0", "", "   ", "1000", "1.5", "7"}, false);
  const std::vector<std::string> expected = {
      "asked Need Instructions (Y/N) ",
      "game 1 deal 7",
      "asked EVEN PAIR (Last number) ",
      "refused 7: NOT LAST TWO CARDS",
      "asked EVEN PAIR (Last number) ",
      "refused 9: WE DON'T HAVE A  9",
      "asked EVEN PAIR (Last number) ",
      "taken 1",
      "asked EVEN PAIR (Last number) ",
      "Redo from start",
      "passed '0'",
      "asked EVEN PAIR (Last number) ",
      "asked EVEN PAIR (Last number) ",
      "asked EVEN PAIR (Last number) ",
      "passed '1000'",
      "asked EVEN PAIR (Last number) ",
      "passed '1.5'",
      "asked EVEN PAIR (Last number) ",
      "refused 7: NOT AN EVEN PAIR",  // ten of diamonds and three of clubs
      "asked EVEN PAIR (Last number) ",
  };
  ASSERT_GE(run.player.told.size(), expected.size());
  EXPECT_EQ(
      std::vector<std::string>(run.player.told.begin(), run.player.told.begin() + expected.size()),
      expected);
}

}  // namespace
}  // namespace duo
