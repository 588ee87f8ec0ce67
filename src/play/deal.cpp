#include "play/deal.h"

#include <utility>

#include "play/outcome.h"
#include "play/pair_claim.h"
#include "table/card_face.h"
#include "table/table_screen.h"

namespace duo {

void PlayGame(Game& game) {
  const std::uint32_t deal = cards::ShuffleDeck(game.values.deck, game.random, game.clock,
                                                std::exchange(game.firstDeal, std::nullopt));
  game.log.push_back(DealRecord{.deal = deal});
  if (game.recorder != nullptr) {
    game.recorder->GameDealt(game.log.back());
  }
  EventsOf(game).GameBegins(static_cast<int>(game.log.size()), deal);
  game.console.ShowDealNumber(deal);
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
    if (record) {
      v.cardRecord = *record;
      v.dealtCount += 1;
      ShowRemainingCards(game.console, kPlayableCards - v.dealtCount);
      v.card = cards::SplitCardRecord(v.cardRecord);
      std::optional<int> slot = PlaceCard(game, v.card);
      if (!slot) {
        return;
      }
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
