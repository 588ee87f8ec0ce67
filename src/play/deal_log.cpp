/*
 * Puts a DealRecord into words. DealLine and DayShareLine both take the result from HowItEnded, so
 * a game's ending reads the same in the log and in the line to share.
 */
#include "play/deal_log.h"

#include "play/deal_choice.h"
#include "play/slipped_win.h"

namespace duo {

namespace {

std::string HowItEnded(const DealRecord& record) {
  switch (record.result) {
    case DealResult::NotFinished:
      return "not finished";
    case DealResult::Won:
      return "won";
    case DealResult::LostOverTheEdge:
      return "lost over the edge";
    case DealResult::LostCardsLeft:
      return "lost, " + std::to_string(record.cardsLeft) +
             (record.cardsLeft == 1 ? " card left" : " cards left");
  }
  // Reached only if the result holds a value outside the enumerators.
  return "";
}

}  // namespace

std::string DealLine(const DealRecord& record) {
  std::string notes;
  if (record.dayOfDeal) {
    notes = "the deal of " + DayText(*record.dayOfDeal);
  }
  // The separator goes in only after a date, so either note can stand alone in the parenthesis.
  if (std::optional<std::string> slipped = SlippedWinWords(record)) {
    notes += (notes.empty() ? "" : "; ") + *slipped;
  }
  std::string line = "deal " + std::to_string(record.deal) + ": " + HowItEnded(record);
  return notes.empty() ? line : line + " (" + notes + ")";
}

std::optional<std::string> DayShareLine(const DealRecord& record) {
  // An unfinished game has no outcome to share, even if it was the day's deal.
  if (!record.dayOfDeal || record.result == DealResult::NotFinished) {
    return std::nullopt;
  }
  return "DUO-DROP " + DayText(*record.dayOfDeal) + ": " + HowItEnded(record);
}

std::string DealTitle(std::uint32_t deal) {
  return "DUO-DROP - deal " + std::to_string(deal);
}

}  // namespace duo
