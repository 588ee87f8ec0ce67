/*
 * Puts a deal's outcome into words for the log and the title. DealLine builds on HowItEnded and
 * adds a remark to lost deals that other answers would have won.
 */
#include "play/deal_log.h"

#include "play/winnable.h"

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
  return "";
}

bool Lost(DealResult result) {
  return result == DealResult::LostOverTheEdge || result == DealResult::LostCardsLeft;
}

}  // namespace

std::string DealLine(const DealRecord& record) {
  std::string line = "deal " + std::to_string(record.deal) + ": " + HowItEnded(record);
  // The search replays the whole shuffle, so the order of the test matters: it runs only for lost
  // deals.
  if (Lost(record.result) && DealWinnable(record.deal)) {
    line += " (it could have been won)";
  }
  return line;
}

std::string DealTitle(std::uint32_t deal) {
  return "DUO-DROP - deal " + std::to_string(deal);
}

}  // namespace duo
