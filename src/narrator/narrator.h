#pragma once

// The narrator: what happens in the game, in plain words that read well aloud, one event a line,
// for the fronts that speak or write text (the page's live region, the plain front). It is made
// from what the game shows and nothing else: the screens shown, the keys taken and the bell.
//
// - A card dealt is its name, place and the cards left: "six of clubs, place 3; 36 left".
// - A pair taken away is its places: "places 2 and 3 taken away".
// - Every other line the game writes is said as written (the refusals, "Redo from start", the
//   outcome), once; the card art, the place numbers and the banner never, nor a typed key's echo.
// - Each time the game waits for a line, its question is said, except at the pair question after
//   a new card, where the short cue "pair or pass?" stands for the question said before.
// - A bell, or a run of bells within one typed line, is "refused".

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/ports.h"
#include "console/screen.h"
#include "narrator/table_reading.h"

namespace duo::narrator {

inline constexpr std::string_view kPairCue = "pair or pass?";
inline constexpr std::string_view kRefused = "refused";
inline constexpr std::string_view kEmptyTable = "no cards on the table";

class Narrator {
 public:
  using Sink = std::function<void(const std::string& line)>;

  explicit Narrator(Sink say) : say_(std::move(say)) {}

  // The game's screen is now shown as `screen`.
  void Shown(const Screen& screen);
  // The game has taken a key.
  void KeyTaken(Key::Kind kind);
  void Bell();
  // Says the table again: each place's card in order, the cards left, and the question waiting.
  void ReadTable();
  // Whether the game waits at the pair question, no key of the answer typed yet.
  bool AtPairQuestion() const;

 private:
  void SayTableChanges(const Cards& cards, const Screen& screen);
  void SayQuestion(const std::string& question);
  bool IsOldQuestion(const std::string& text) const;

  Sink say_;
  Screen before_;
  bool shownBefore_ = false;
  Cards cardsBefore_;
  std::string lastQuestion_;     // the question last said in full
  std::string waiting_;          // the question the game waits at, empty when it waits at none
  bool asked_ = false;           // the question of the line being typed has been said
  bool lineStarted_ = false;     // a key of that line has been typed
  bool cardSinceAsked_ = false;  // a card has been dealt since the last question or cue
  bool refused_ = false;         // "refused" said for the line being typed
};

}  // namespace duo::narrator
