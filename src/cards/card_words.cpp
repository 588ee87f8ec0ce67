/*
 * Splits a card number into a suit (the quotient by 13) and a rank (the remainder) and joins their
 * words.
 */
#include "cards/card_words.h"

#include <array>
#include <string_view>

namespace duo::cards {

std::string CardWords(int cardNumber) {
  static constexpr std::array<std::string_view, 13> kRanks = {
      "ace",   "two",  "three", "four", "five",  "six", "seven",
      "eight", "nine", "ten",   "jack", "queen", "king"};
  static constexpr std::array<std::string_view, 4> kSuits = {"hearts", "diamonds", "clubs",
                                                             "spades"};
  // Card 19 gives index 18: remainder 5 is "six", quotient 1 is "diamonds". Outside 1 to 52,
  // kSuits.at throws.
  const auto index = static_cast<std::size_t>(cardNumber - 1);
  return std::string(kRanks.at(index % kRanks.size())) + " of " +
         std::string(kSuits.at(index / kRanks.size()));
}

}  // namespace duo::cards
