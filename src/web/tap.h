#pragma once

// A tap on the page's picture, decided from the game's own layout (play/places.h) and the
// narrator's knowledge of the question waiting and the cards on the table: at the pair question
// a tap on a card's cells or its place number claims that place, as its number and ENTER would.
// Card 1 (a claim of it is a pass), the cells between cards and the rest of the picture claim
// nothing, and neither does a tap within kClaimGap of the last claim, or before the picture
// shown after it has stood kPictureStood: the second tap of a double tap would land on the
// next card.

#include <cstdint>
#include <optional>

#include "console/ports.h"
#include "narrator/narrator.h"

namespace duo::web {

inline constexpr double kClaimGap = 0.3;
inline constexpr double kPictureStood = 0.25;

class TapRule {
 public:
  TapRule(const narrator::Narrator& narrator, Clock& clock) : narrator_(narrator), clock_(clock) {}
  // The place a tap at `row`, `column` of the 80 x 25 screen (from 1) claims, if any.
  std::optional<int> Tap(int row, int column);
  // A picture is shown now.
  void Shown();
  // Whether the pair question waits for its answer (where a tap may claim).
  bool AtPairQuestion() const { return narrator_.Waiting() == Question::PairClaim; }

 private:
  const narrator::Narrator& narrator_;
  Clock& clock_;
  std::optional<double> lastClaim_;
  std::optional<double> shownAfterClaim_;  // the last picture shown since that claim
};

// The page's display, telling the tap rule of each picture it shows.
class TapWatchedDisplay : public Display {
 public:
  TapWatchedDisplay(Display& inner, TapRule& taps) : inner_(inner), taps_(taps) {}
  void Show(const Screen& screen) override {
    inner_.Show(screen);
    taps_.Shown();
  }
  void ShowRows(const Screen& screen, std::uint32_t changedRows) override {
    inner_.ShowRows(screen, changedRows);
    taps_.Shown();
  }
  void Bell() override { inner_.Bell(); }
  void ShowDealNumber(std::uint32_t deal) override { inner_.ShowDealNumber(deal); }

 private:
  Display& inner_;
  TapRule& taps_;
};

}  // namespace duo::web
