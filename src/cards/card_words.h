#pragma once

// A card's name in words, as read aloud: "six of clubs", "ace of hearts", "king of spades".

#include <string>

namespace duo::cards {

// The words of card number `cardNumber` (1 to 52: hearts, diamonds, clubs, spades, each ace to
// king).
std::string CardWords(int cardNumber);

}  // namespace duo::cards
