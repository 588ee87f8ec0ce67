#include "play/deal_log.h"

namespace duo {

std::string DealLine(const DealRecord& record) {
  std::string line = "deal " + std::to_string(record.deal) + ": ";
  switch (record.result) {
    case DealResult::NotFinished:
      return line + "not finished";
    case DealResult::Won:
      return line + "won";
    case DealResult::LostOverTheEdge:
      return line + "lost over the edge";
    case DealResult::LostCardsLeft:
      return line + "lost, " + std::to_string(record.cardsLeft) +
             (record.cardsLeft == 1 ? " card left" : " cards left");
  }
  return line;
}

std::string DealTitle(std::uint32_t deal) {
  return "DUO-DROP - deal " + std::to_string(deal);
}

}  // namespace duo
