/*
 * Turns a card number from 1 to 52 into a name and the name into the numbers a deal works with.
 * FindCardRecord builds the name with NameCard and searches the table for it; SplitCardRecord then
 * cuts the record found at fixed positions. A picture card gives no record, so the optional must
 * be checked before splitting.
 */
#include "cards/card_table.h"

#include <cstdint>

namespace duo::cards {
namespace {

// The four codes must stay consecutive from hearts on, because NameCard adds a suit index of 0 to
// 3 to this one.
constexpr int kSuitHearts = 3;
constexpr int kSuitDiamonds = 4;
constexpr int kSuitClubs = 5;
constexpr int kSuitSpades = 6;

// Clubs come first here but hearts in the card numbers, so an entry's position is not its card
// number and the lookup goes by name.
constexpr std::array<std::string_view, kCardTableSize> kCardTable = {
    "2C25002", "3C35003", "4C45004", "5C55005", "6C65006", "7C75007", "8C85008",
    "9C95009", "TCT5010", "JC",      "QC",      "KC",      "ACA5001",  //
    "2D24402", "3D34403", "4D44404", "5D54405", "6D64406", "7D74407", "8D84408",
    "9D94409", "TDT4410", "JD",      "QD",      "KD",      "ADA4401",  //
    "2H23402", "3H33403", "4H43404", "5H53405", "6H63406", "7H73407", "8H83408",
    "9H93409", "THT3410", "JH",      "QH",      "KH",      "AHA3401",  //
    "2S26002", "3S36003", "4S46004", "5S56005", "6S66006", "7S76007", "8S86008",
    "9S96009", "TST6010", "JS",      "QS",      "KS",      "ASA6001",
};

// Each test stands on its own, as the suit codes are compared one by one. The letter is kept as
// a character: GCC 12 at -O3 warns falsely (-Wrestrict) on assigning literals to a string here.
std::string SuitLetter(char suitSymbol) {
  // A code outside 3 to 6 leaves a NUL character, and a name ending in it matches no entry.
  char letter = 0;
  if (suitSymbol == kSuitHearts) {
    letter = 'H';
  }
  if (suitSymbol == kSuitDiamonds) {
    letter = 'D';
  }
  if (suitSymbol == kSuitClubs) {
    letter = 'C';
  }
  if (suitSymbol == kSuitSpades) {
    letter = 'S';
  }
  return std::string(1, letter);
}

float Digit(char c) {
  return static_cast<float>(c - '0');
}

}  // namespace

const std::array<std::string_view, kCardTableSize>& CardTable() {
  return kCardTable;
}

std::string NameCard(int cardNumber, const RankNames& rankNames) {
  // Card 15 gives q = 1 and r = 1: rank name 2 and suit code 4, hence "2D".
  const auto q = static_cast<std::int16_t>((cardNumber - 1) / kRanks);
  const auto r = static_cast<std::int16_t>((cardNumber - 1) % kRanks);
  const char suitSymbol = static_cast<char>(q + kSuitHearts);
  return rankNames.At(r + 1) + SuitLetter(suitSymbol);
}

std::optional<std::string> FindCardRecord(int cardNumber, const RankNames& rankNames) {
  const std::string name = NameCard(cardNumber, rankNames);
  for (std::string_view entry : kCardTable) {
    if (entry.substr(0, 2) == name) {
      if (entry.size() == 2) {
        return std::nullopt;
      }
      return std::string(entry);
    }
  }
  return std::nullopt;
}

CardFields SplitCardRecord(std::string_view record) {
  CardFields fields;
  // Needs all seven characters, as nothing checks the length. "TCT5010" gives value 10, rank "T",
  // suit 5 and ink 0.
  fields.value = Digit(record[5]) * 10 + Digit(record[6]);
  fields.rank = std::string(record.substr(2, 1));
  fields.suit = Digit(record[3]);
  fields.ink = Digit(record[4]);
  return fields;
}

}  // namespace duo::cards
