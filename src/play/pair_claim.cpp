/*
 * Asks for a claim, judges it against the last two cards, and either takes them off the row or
 * refuses and asks again. AskPairClaim owns the loop and is the one that changes the row;
 * CheckPair only judges, and ShowClaimMessage only reports. One call takes at most one pair,
 * because an accepted claim returns just as a pass does.
 */
#include "play/pair_claim.h"

#include <cmath>
#include <optional>
#include <string>

#include "console/number_format.h"
#include "console/reply.h"
#include "table/card_face.h"

namespace duo {
namespace {

constexpr int kPromptRow = 14;
constexpr int kAnswerColumn = 26;
constexpr int kMessageRow = 16;
constexpr int kMessageWipe = 20;
constexpr int kShortWipe = 2;
constexpr int kNumberWipe = 6;
constexpr int kBeeps = 5;

void WipeMessageLine(Console& console, int width = kMessageWipe) {
  console.MoveCursor(kMessageRow, 1);
  console.SetColour(0, 0);
  console.PrintBlanks(width);
}

// The message line is wiped 20 wide, which covers every whole-number refusal (its 21st
// character is the number's trailing blank). A typed fraction can make it longer; its visible
// tail is wiped too, so no digits are left behind.
int MessageWipe(std::size_t messageLength) {
  // A length of 21 still wipes 20 columns, while 25 wipes 25.
  constexpr std::size_t kCoveredLength = kMessageWipe + 1;
  return messageLength > kCoveredLength ? static_cast<int>(messageLength) : kMessageWipe;
}

// The claims that name a place: exactly one of the whole numbers 2 to 8.
bool NamesAPlace(float claim) {
  // The comparison is exact because rounding would let fractions through: Whole(2.5) is 2, yet 2.5
  // names no place and counts as a pass.
  for (int place = 2; place <= kSlots; ++place) {
    if (claim == static_cast<float>(place)) {
      return true;
    }
  }
  return false;
}

bool Blank(std::string_view line) {
  return line.find_first_not_of(' ') == std::string_view::npos;
}

void TellPairTaken(Game& game, int place) {
  const int left = place - 1;
  std::optional<PlacedCard> last;
  // With place 5 claimed, left is 4 and the card now last is in Slot 3, kept at index 2 of
  // placedCards. With place 2 claimed the table is empty and there is no last card.
  if (left > 1) {
    last = PlacedCard{.card = game.values.placedCards[left - 2], .place = left - 1};
  }
  EventsOf(game).PairTaken(left, last);
}

}  // namespace

void AskPairClaim(Game& game) {
  Console& console = game.console;
  // A reference into the game's values, so that ShowClaimMessage can print the refused number from
  // there.
  float& claim = game.values.pairClaim;
  for (;;) {
    console.MoveCursor(kPromptRow, 1);
    console.SetColour(2, 0);
    EventsOf(game).QuestionAsked(Question::PairClaim, kPairPrompt);
    claim = console.AskNumber(kPairPrompt);
    WipeMessageLine(console);
    // Fractions such as 8.5 are refused here too. Numbers from 1000 up, like those below 2, fall
    // through to the pass.
    if (claim > 8 && claim < 1000) {
      ShowClaimMessage(game, kNoSuchPlace, kNumberWipe);
      continue;
    }
    if (!NamesAPlace(claim)) {
      if (!Blank(console.LastLine())) {
        EventsOf(game).TakenAsPass(console.LastLine());
      }
      return;
    }
    const int place = Whole(claim);
    switch (CheckPair(game.values.row, place)) {
      case PairCheck::NotLastTwo:
        ShowClaimMessage(game, kNotLastTwo, kShortWipe);
        continue;
      case PairCheck::NotEven:
        ShowClaimMessage(game, kNotEven, kShortWipe);
        continue;
      case PairCheck::Accepted:
        ErasePair(console, SlotColumn(place - 1));
        // Clearing the last two flags keeps the occupied run unbroken: a claim of 5 empties Slots
        // 4 and 5 and leaves 1 to 3.
        game.values.row.At(place - 1).occupied = 0;
        game.values.row.At(place).occupied = 0;
        if (!game.log.empty()) {
          // Bits count from 0: a pair taken after the 17th playable card sets bit 16.
          game.log.back().pairsTaken.set(
              static_cast<std::size_t>(Whole(game.values.dealtCount) - 1));
        }
        TellPairTaken(game, place);
        return;
    }
  }
}

PairCheck CheckPair(const Row& row, int claim) {
  // Slot 8 is tested first because there is no Slot 9 to look at. The flag must be checked as
  // well, since a removed card leaves its value behind.
  const bool lastCard =
      row.At(claim).occupied != 0 && (claim == kSlots || row.At(claim + 1).occupied == 0);
  if (!lastCard) {
    return PairCheck::NotLastTwo;
  }
  const float sum = row.At(claim - 1).value + row.At(claim).value;
  // Equal only for an even whole sum: 8 gives floor(4.5) = 4 and 8 / 2 = 4, but 7 gives 4 against
  // 3.5.
  if (std::floor((sum + 1) / 2) != sum / 2) {
    return PairCheck::NotEven;
  }
  return PairCheck::Accepted;
}

void ShowClaimMessage(Game& game, std::string_view message, int wipe) {
  Console& console = game.console;
  console.MoveCursor(kMessageRow, 1);
  console.SetColour(4, 0);
  std::string words(message);
  if (message == kNoSuchPlace) {
    console.PrintText(message, EndLine::No);
    console.PrintNumber(game.values.pairClaim, EndLine::Yes);
    // Repeats the number just printed, so the listener's words and the wipe's length match the
    // screen.
    words += FormatNumber(game.values.pairClaim);
  } else {
    console.PrintText(message, EndLine::Yes);
  }
  const std::size_t length = words.size();
  EventsOf(game).ClaimRefused(game.values.pairClaim, TrimBlanks(words));
  console.MoveCursor(kPromptRow, kAnswerColumn);
  console.SetColour(0, 0);
  console.PrintBlanks(wipe);
  for (int beep = 0; beep < kBeeps; ++beep) {
    console.Beep();
  }
  // The message stays up through the beeps and is wiped only after them.
  WipeMessageLine(console, MessageWipe(length));
}

}  // namespace duo
