/*
 * Turns a deal number into its playable cards' values and decides whether some run of answers
 * clears the table. DealtValues replays the shuffle under a clock that stands still; Winnable then
 * carries the set of reachable rows from card to card, beginning with the empty row.
 */
#include "play/winnable.h"

#include <bitset>

#include "cards/card_table.h"
#include "cards/random.h"
#include "cards/rank_names.h"
#include "play/parity_row.h"

namespace duo {
namespace {

using parity_row::CardsIn;
using parity_row::kEmptyRow;
using parity_row::kRowCodes;
using parity_row::LastTwoEven;
using parity_row::RowCode;

// The shuffle asked for a deal never reads the clock.
class NoClock : public Clock {
 public:
  double Now() override { return 0; }
  void WaitUntil(double) override {}
  TimeOfDay TimeOfDayNow() override { return {}; }
};

}  // namespace

std::array<int, kPlayableCardCount> DealtValues(std::uint32_t deal) {
  cards::Deck deck;
  cards::InitDeck(deck);
  cards::RandomState random;
  NoClock clock;
  cards::ShuffleDeck(deck, random, clock, deal);
  cards::RankNames rankNames;
  std::size_t listPosition = 0;
  cards::LoadRankNames(rankNames, listPosition);
  std::array<int, kPlayableCardCount> values{};
  std::size_t dealt = 0;
  for (int position = 1; position <= cards::Deck::UpperBound(); ++position) {
    auto record = cards::FindCardRecord(deck.At(position), rankNames);
    // Positions without a card record are skipped; the bound keeps the write inside the array, and
    // places never filled stay 0.
    if (record && dealt < values.size()) {
      values[dealt++] = Whole(cards::SplitCardRecord(*record).value);
    }
  }
  return values;
}

namespace {

// The rows reachable so far, each once.
class RowSet {
 public:
  void Add(RowCode row) {
    // Storing a code once keeps size_ within rows_, which has one place per code.
    if (!seen_.test(row)) {
      seen_.set(row);
      rows_[size_++] = row;
    }
  }
  bool Has(RowCode row) const { return seen_.test(row); }
  const RowCode* begin() const { return rows_.data(); }
  const RowCode* end() const { return rows_.data() + size_; }

 private:
  std::bitset<kRowCodes> seen_;
  std::array<RowCode, kRowCodes> rows_{};
  std::size_t size_ = 0;
};

}  // namespace

bool Winnable(const std::array<int, kPlayableCardCount>& values) {
  RowSet reachable;
  reachable.Add(kEmptyRow);
  for (int value : values) {
    RowSet next;
    for (RowCode row : reachable) {
      if (CardsIn(row) == kSlots) {
        continue;  // a full row sends this card over the edge
      }
      const RowCode placed = parity_row::Placed(row, value);
      next.Add(placed);  // passing, or no prompt for a card in the first place
      // After 3 and then 5 the sum 8 is even, so the two-card row and the empty one both go on;
      // after 3 and 4 only the two-card row does.
      if (LastTwoEven(placed)) {
        next.Add(parity_row::PairTaken(placed));
      }
    }
    reachable = next;
  }
  // An empty row midway is not enough, as the next card lands on it.
  return reachable.Has(kEmptyRow);
}

bool DealWinnable(std::uint32_t deal) {
  return Winnable(DealtValues(deal));
}

}  // namespace duo
