#include "play/slipped_win.h"

#include "play/parity_row.h"
#include "play/winnable.h"

namespace duo {
namespace {

using parity_row::CardsIn;
using parity_row::kEmptyRow;
using parity_row::kRowCodes;
using parity_row::LastTwoEven;
using parity_row::RowCode;

// winning[i]: the rows from which cards i + 1 to 40 can still clear the table (i cards dealt).
using WinningRows = std::array<std::bitset<kRowCodes>, kPlayableCardCount + 1>;

WinningRows FindWinningRows(const std::array<int, kPlayableCardCount>& values) {
  WinningRows winning{};
  winning[kPlayableCardCount].set(kEmptyRow);
  for (int dealt = kPlayableCardCount - 1; dealt >= 0; --dealt) {
    for (RowCode row = kEmptyRow; row < kRowCodes; ++row) {
      if (CardsIn(row) == kSlots) {
        continue;  // the next card goes over the edge
      }
      const RowCode placed = parity_row::Placed(row, values[dealt]);
      const bool taking =
          LastTwoEven(placed) && winning[dealt + 1].test(parity_row::PairTaken(placed));
      winning[dealt].set(row, winning[dealt + 1].test(placed) || taking);
    }
  }
  return winning;
}

bool Lost(DealResult result) {
  return result == DealResult::LostOverTheEdge || result == DealResult::LostCardsLeft;
}

}  // namespace

std::optional<SlippedWin> WhereTheWinSlipped(const std::array<int, kPlayableCardCount>& values,
                                             const std::bitset<kPlayableCardCount>& taken) {
  const WinningRows winning = FindWinningRows(values);
  RowCode row = kEmptyRow;
  if (!winning[0].test(row)) {
    return std::nullopt;
  }
  for (int dealt = 0; dealt < kPlayableCardCount; ++dealt) {
    // A winning row is never full, so the card finds a place.
    const RowCode placed = parity_row::Placed(row, values[dealt]);
    const bool take = taken.test(dealt) && LastTwoEven(placed);
    row = take ? parity_row::PairTaken(placed) : placed;
    if (!winning[dealt + 1].test(row)) {
      return SlippedWin{.card = dealt + 1, .passed = !take};
    }
  }
  return std::nullopt;
}

std::optional<std::string> SlippedWinWords(const DealRecord& record) {
  if (!Lost(record.result)) {
    return std::nullopt;
  }
  const auto slipped = WhereTheWinSlipped(DealtValues(record.deal), record.pairsTaken);
  if (!slipped) {
    // Answers that kept the win cannot end in a loss; a log that says so still tells the truth.
    return DealWinnable(record.deal) ? std::optional<std::string>("it could have been won")
                                     : std::nullopt;
  }
  return "it could have been won: the pair at card " + std::to_string(slipped->card) + " was " +
         (slipped->passed ? "passed" : "taken");
}

}  // namespace duo
