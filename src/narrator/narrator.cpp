/*
 * Turns game events, keys and bells into lines of words, each handed to the sink as one string.
 * Card events keep a copy of the table and the deck count, from which ReadTable says them again.
 * Asking a question starts a wait, the first key marks its answer as begun, and Enter ends it;
 * Waiting gives the question while no key has come.
 */
#include "narrator/narrator.h"

#include "cards/card_words.h"
#include "play/deal.h"

namespace duo::narrator {
namespace {

std::string CardSaid(int card, int place) {
  return cards::CardWords(card) + ", place " + std::to_string(place);
}

std::string CountSaid(int count, std::string_view one, std::string_view more) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : more);
}

}  // namespace

void Narrator::TextShown(std::string_view text) {
  Say(text);
}

void Narrator::GameBegins(int number, std::uint32_t deal) {
  // Cleared so that no card of the game before is read out in this one.
  cards_ = {};
  tableShown_ = true;
  cardsInDeck_ = Whole(kPlayableCards);
  Say("game " + std::to_string(number) + ", deal " + std::to_string(deal));
}

void Narrator::CardDealt(PlacedCard card, int cardsInDeck) {
  cards_[card.place - 1] = card.card;
  cardsInDeck_ = cardsInDeck;
  cardSinceAsked_ = true;
  Say(CardSaid(card.card, card.place) + "; " + std::to_string(cardsInDeck) + " left");
}

void Narrator::PairTaken(int leftPlace, std::optional<PlacedCard> last) {
  // Places count from 1 and the array from 0: leftPlace 2 clears indexes 1 and 2, which are places
  // 2 and 3.
  cards_[leftPlace - 1].reset();
  cards_[leftPlace].reset();
  std::string line = "places " + std::to_string(leftPlace) + " and " +
                     std::to_string(leftPlace + 1) + " taken away; ";
  if (last) {
    line += cards::CardWords(last->card) + " is last, place " + std::to_string(last->place);
  } else {
    line += "the table is empty";
  }
  Say(line);
}

void Narrator::ClaimRefused(float /*claim*/, std::string_view words) {
  Say(words);
}

void Narrator::TakenAsPass(std::string_view /*answer*/) {
  Say("passed");
}

void Narrator::QuestionAsked(Question which, std::string_view words) {
  asked_ = which;
  askedWords_ = std::string(words) + "?";
  Ask();
}

void Narrator::Ask() {
  // The cue needs a new card as well as the full question said last. A pair question asked again
  // with no card dealt between is said in full.
  if (*asked_ == Question::PairClaim && saidInFull_ == asked_ && cardSinceAsked_) {
    Say(kPairCue);
  } else {
    Say(askedWords_);
    saidInFull_ = asked_;
  }
  cardSinceAsked_ = false;
  waiting_ = true;
  lineStarted_ = false;
}

void Narrator::OutcomeReached(const GameOutcome& outcome) {
  // Kept so that a later ReadTable gives the count the game ended with.
  cardsInDeck_ = outcome.cardsInDeck;
  if (outcome.overTheEdge) {
    Say(cards::CardWords(*outcome.overTheEdge) + " goes over the edge; " +
        std::to_string(outcome.cardsInDeck) + " left");
  }
  Say(outcome.words);
  if (outcome.result == DealResult::LostCardsLeft) {
    Say(CountSaid(outcome.cardsOnTable, "card left", "cards left"));
  }
  if (outcome.slippedWin) {
    Say(*outcome.slippedWin);
  }
}

void Narrator::LineRefused(std::string_view words) {
  Say(words);
  if (asked_) {
    Say(askedWords_);  // the Console asks the same question again, in full
    waiting_ = true;
    lineStarted_ = false;
  }
}

void Narrator::KeyTaken(Key::Kind kind) {
  if (kind == Key::Kind::Enter) {
    waiting_ = false;
    lineStarted_ = false;
    refused_ = false;
  } else if (kind != Key::Kind::End) {
    // The end of input is no part of an answer, so it leaves this flag alone.
    lineStarted_ = true;
  }
}

void Narrator::Bell() {
  if (!refused_) {
    refused_ = true;
    Say(kRefused);
  }
}

void Narrator::ReadTable() {
  // Before the first game there is no table to read, so just a waiting question is said.
  if (tableShown_) {
    bool any = false;
    for (int place = 1; place <= kPlaces; ++place) {
      if (const std::optional<int>& card = cards_[place - 1]) {
        Say(CardSaid(*card, place));
        any = true;
      }
    }
    if (!any) {
      Say(kEmptyTable);
    }
    Say(std::to_string(cardsInDeck_) + " left");
  }
  if (waiting_) {
    Say(askedWords_);
  }
}

std::optional<Question> Narrator::Waiting() const {
  if (waiting_ && !lineStarted_) {
    return asked_;
  }
  return std::nullopt;
}

}  // namespace duo::narrator
