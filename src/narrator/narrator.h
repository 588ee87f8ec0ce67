#pragma once

// The narrator: what happens in the game, in plain words that read well aloud, one event a line,
// for the fronts that speak or write text (the page's live region, the plain front). It is made
// from the game's own events (play/events.h), the keys taken and the bells, never from the
// screen, so that nothing scrolled, echoed or drawn is ever said.
//
// - "game 2, deal 42" as each game begins.
// - A card dealt is its name, place and the cards left: "six of clubs, place 3; 36 left".
// - A pair taken away is its places and the card now last: "places 2 and 3 taken away; ten of
//   clubs is last, place 1", or "; the table is empty".
// - A card that finds no place: "four of spades goes over the edge; 31 left".
// - Every line the game writes is said each time it is written: the title, the instructions (as
//   whole sentences), the refusals, "Redo from start", the outcome, with the cards left after a
//   lost last card ("4 cards left").
// - An answer that is not blank and is taken as a pass: "passed".
// - Each time the game waits for a line, its question is said, except at the pair question after
//   a new card, where the short cue "pair or pass?" stands for the question said before.
// - A bell, or a run of bells within one typed line, is "refused".

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/ports.h"
#include "play/events.h"
#include "play/row.h"

namespace duo::narrator {

inline constexpr std::string_view kPairCue = "pair or pass?";
inline constexpr std::string_view kRefused = "refused";
inline constexpr std::string_view kEmptyTable = "no cards on the table";
inline constexpr int kPlaces = kSlots;

class Narrator : public GameEvents {
 public:
  using Sink = std::function<void(const std::string& line)>;

  explicit Narrator(Sink say) : say_(std::move(say)) {}

  void TextShown(std::string_view text) override;
  void GameBegins(int number, std::uint32_t deal) override;
  void CardDealt(PlacedCard card, int cardsInDeck) override;
  void PairTaken(int leftPlace, std::optional<PlacedCard> last) override;
  void ClaimRefused(float claim, std::string_view words) override;
  void TakenAsPass(std::string_view answer) override;
  void QuestionAsked(Question which, std::string_view words) override;
  void OutcomeReached(const GameOutcome& outcome) override;
  void LineRefused(std::string_view words) override;

  // The game has taken a key.
  void KeyTaken(Key::Kind kind);
  void Bell();
  // Says the table again, where one is shown (each place's card in order and the cards left),
  // and the question waiting.
  void ReadTable();
  // The question the game waits at, no key of its answer typed yet; none elsewhere.
  std::optional<Question> Waiting() const;
  // Whether a card stands in `place` (1 to 8).
  bool CardAt(int place) const { return cards_[place - 1].has_value(); }

 private:
  void Say(std::string_view line) { say_(std::string(line)); }
  void Ask();

  Sink say_;
  std::array<std::optional<int>, kPlaces> cards_{};  // card numbers, index 0 is place 1
  bool tableShown_ = false;
  int cardsInDeck_ = 0;
  std::optional<Question> asked_;  // the question of the line being typed, or answered last
  std::string askedWords_;
  bool waiting_ = false;                // the game waits for the answer to asked_
  bool lineStarted_ = false;            // a key of that answer has been typed
  std::optional<Question> saidInFull_;  // the question last said in full
  bool cardSinceAsked_ = false;         // a card has been dealt since the last question or cue
  bool refused_ = false;                // "refused" said for the line being typed
};

}  // namespace duo::narrator
