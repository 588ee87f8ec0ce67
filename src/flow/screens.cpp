/*
 * Shows the two screens that come before play and returns the player's reply to each, leaving its
 * meaning to the caller. The same constants feed two outputs: the Console gets the rows with their
 * layout blanks, while GameEvents gets plain text without them. For the instructions that means
 * joining the rows into one run of words and cutting it into sentences.
 */
#include "flow/screens.h"

#include <array>

#include "console/reply.h"

namespace duo {
namespace {

// The leading blanks place the text on the row, since printing starts at column 1; listeners get
// it trimmed.
constexpr std::string_view kTitle = "                         The Solitaire Game of DUO-DROP";
constexpr std::string_view kFirstCredit = "                               A game of even pairs";
constexpr std::string_view kSecondCredit = "                                   for one player";

// These 22 rows leave two of the 24 text rows for the question. The longest row is exactly 80
// characters, the full screen width, so a longer one would not fit.
constexpr std::array<std::string_view, 22> kInstructions = {
    "",
    "",
    "    This game of Solitaire uses one stripped deck of cards in which the picture",
    "cards have been removed.  The computer deals the cards, one at a time, in a row",
    "which has a possible length of eight cards.  As each card is dealt, it is up to",
    "the player to determine whether the card just dealt and the one to its immediate",
    "left add up to an EVEN NUMBER  (ACES count as 1, the other cards count as their",
    "face value).  If that be the case, when asked for the 'EVEN PAIR (last number)'",
    "type in the number under the right hand card of the pair.   The computer will ",
    "check to see if the sum of the two cards add up to an even number and if they",
    "do, will remove both cards of the pair.  The computer will deal the next card.",
    "",
    "",
    "    You can only pair up the two adjacent right hand cards.  The game will not",
    "allow you to take a pair out of the middle of a row.  If you have no play with",
    "the card that was last dealt, at the 'EVEN PAIR (last number)'prompt, press the",
    "ENTER key for the next card.  If you get over eight cards on the screen, the",
    "game is lost. If any cards are left on the screen when the deal is completed",
    "(40 Cards), the game is lost.  To win, you must clear the screen of cards.",
    "",
    "",
    "",
};

// The instructions' words, every run of blanks and every row's end made one blank.
std::string InstructionWords() {
  std::string words;
  for (std::string_view line : kInstructions) {
    // The added blank keeps the last word of a row apart from the first of the next: "picture" and
    // "cards" must not join. A blank is kept only after a non-blank, so indents, double blanks and
    // empty rows add nothing more.
    for (char c : std::string(line) + " ") {
      if (c != ' ' || (!words.empty() && words.back() != ' ')) {
        words += c;
      }
    }
  }
  return words;
}

}  // namespace

std::vector<std::string> InstructionSentences() {
  const std::string words = InstructionWords();
  std::vector<std::string> sentences;
  std::size_t start = 0;
  // A sentence ends at a full stop before a blank; the instructions have no other full stop.
  for (std::size_t end = words.find(". "); end != std::string::npos;
       end = words.find(". ", start)) {
    sentences.emplace_back(words.substr(start, end + 1 - start));
    // Steps over the full stop and its blank. The text itself ends in ". ", so after the last
    // sentence start equals the length of words, which substr still accepts, giving an empty rest.
    start = end + 2;
  }
  // Catches closing words that have no full stop; the view points into words, and emplace_back
  // makes the string that outlives it.
  if (const std::string_view rest = TrimBlanks(std::string_view(words).substr(start));
      !rest.empty()) {
    sentences.emplace_back(rest);
  }
  return sentences;
}

std::string ShowTitleScreen(Console& console, GameEvents& events) {
  console.ClearScreen();
  console.MoveCursor(10, 1);
  console.PrintText(kTitle, EndLine::Yes);
  console.MoveCursor(11, 1);
  console.PrintText(kFirstCredit, EndLine::Yes);
  console.MoveCursor(12, 1);
  console.PrintText(kSecondCredit, EndLine::Yes);
  for (std::string_view line : {kTitle, kFirstCredit, kSecondCredit}) {
    events.TextShown(TrimBlanks(line));
  }
  console.MoveCursor(20, 1);
  // Told before AskText, which does not return until a line has been taken.
  events.QuestionAsked(Question::Instructions, kInstructionsQuestion);
  return console.AskText(kInstructionsQuestion);
}

std::string ShowInstructions(Console& console, GameEvents& events) {
  console.ClearScreen();
  for (std::string_view line : kInstructions) {
    console.PrintText(line, EndLine::Yes);
  }
  for (const std::string& sentence : InstructionSentences()) {
    events.TextShown(sentence);
  }
  events.QuestionAsked(Question::Ready, kReadyQuestion);
  return console.AskText(kReadyQuestion);
}

}  // namespace duo
