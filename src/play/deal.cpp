/*
 * Runs one game: a deal is chosen, shuffled and logged, then the deck is walked card by card, with
 * playable cards placed in the row and a pair question after them. PlaceCard and FinishCard report
 * back to DealCards because either can end the game by showing an outcome. The record has to be in
 * the log before dealing starts, since pair claims and outcomes write into the log's last entry.
 */
#include "play/deal.h"

#include <utility>

#include "play/deal_choice.h"
#include "play/outcome.h"
#include "play/pair_claim.h"
#include "table/card_face.h"
#include "table/table_screen.h"

namespace duo {

namespace {

// The deal asked for; else the day's, once; else, for winnable deals only, the time of day's
// seed or the first winnable deal the random source steps to from it (never a wait for the
// clock to move); else nothing, and the shuffle seeds from the time of day.
std::optional<std::uint32_t> ChooseDeal(Game& game, DealRecord& record) {
  // Both one-shot requests are emptied before either is used, so a day set together with an
  // asked-for deal is dropped, not kept for the next game.
  const std::optional<std::int64_t> day = std::exchange(game.dayOfDeal, std::nullopt);
  if (std::optional<std::uint32_t> asked = std::exchange(game.firstDeal, std::nullopt)) {
    return asked;
  }
  if (day) {
    record.dayOfDeal = day;
    return DealOfTheDay(*day);
  }
  if (game.winnableOnly) {
    cards::SeedRandom(game.random, cards::TimeOfDay(game.clock));
    return WinnableDealFrom(game.random);
  }
  return std::nullopt;
}

}  // namespace

void PlayGame(Game& game) {
  DealRecord record;
  const std::optional<std::uint32_t> chosen = ChooseDeal(game, record);
  record.deal = cards::ShuffleDeck(game.values.deck, game.random, game.clock, chosen);
  game.log.push_back(record);
  if (game.recorder != nullptr) {
    game.recorder->GameDealt(game.log.back());
  }
  EventsOf(game).GameBegins(static_cast<int>(game.log.size()), record.deal);
  game.console.ShowDealNumber(record.deal);
  DrawTableScreen(game.console);
  DealCards(game);
}

void DealCards(Game& game) {
  GameValues& v = game.values;
  for (int position = 1; position <= cards::Deck::UpperBound(); ++position) {
    v.deckPosition = static_cast<float>(position);
    v.cardNumber = v.deck.At(position);
    v.cardName = cards::NameCard(Whole(v.cardNumber), v.rankNames);
    std::optional<std::string> record = cards::FindCardRecord(Whole(v.cardNumber), v.rankNames);
    // A card without a record is neither counted nor placed, and no question follows it.
    if (record) {
      v.cardRecord = *record;
      v.dealtCount += 1;
      ShowRemainingCards(game.console, kPlayableCards - v.dealtCount);
      v.card = cards::SplitCardRecord(v.cardRecord);
      std::optional<int> slot = PlaceCard(game, v.card);
      if (!slot) {
        // The losing outcome is already on the screen. Going on to FinishCard would show a second
        // one if this was the fortieth card.
        return;
      }
      // A card in Slot 1 has no neighbour to pair with.
      if (*slot > 1) {
        AskPairClaim(game);
      }
    }
    if (FinishCard(game) == AfterCard::GameOver) {
      return;
    }
  }
}

std::optional<int> PlaceCard(Game& game, const cards::CardFields& card) {
  Row& row = game.values.row;
  for (int slot = 1; slot <= kSlots; ++slot) {
    // Occupied Slots run unbroken from Slot 1, so the first empty one is just right of the last
    // card.
    if (row.At(slot).occupied == 0) {
      DrawCard(game.console, kCardTopRow, SlotColumn(slot), card.rank, Whole(card.suit),
               Whole(card.ink));
      row.At(slot).occupied = 1;
      row.At(slot).value = card.value;
      game.values.placedCards[slot - 1] = Whole(game.values.cardNumber);
      EventsOf(game).CardDealt({.card = Whole(game.values.cardNumber), .place = slot},
                               Whole(kPlayableCards - game.values.dealtCount));
      return slot;
    }
  }
  OverTheEdgeOutcome(game);
  return std::nullopt;
}

AfterCard FinishCard(Game& game) {
  // The pair question for the fortieth card has been answered by now, so the outcome sees the row
  // after that claim.
  if (game.values.dealtCount == kPlayableCards) {
    LastCardOutcome(game);
    return AfterCard::GameOver;
  }
  game.console.MoveCursor(14, 26);
  game.console.SetColour(0, 0);
  game.console.PrintBlanks(2);
  return AfterCard::NextCard;
}

}  // namespace duo
