/*
 * Decides whether a tapped cell claims a place; Tap() and Shown() share two times that hold off
 * the next claim.
 */
#include "web/tap.h"

#include "play/places.h"

namespace duo::web {

std::optional<int> TapRule::Tap(int row, int column) {
  const std::optional<int> place = PlaceAtCell(row, column);
  if (!place || *place == 1 || narrator_.Waiting() != Question::PairClaim ||
      !narrator_.CardAt(*place)) {
    return std::nullopt;
  }
  const double now = clock_.Now();
  if (lastClaim_ && (now - *lastClaim_ < kClaimGap || !shownAfterClaim_ ||
                     now - *shownAfterClaim_ < kPictureStood)) {
    return std::nullopt;
  }
  lastClaim_ = now;
  // Refuses further taps until Shown() runs again, however long that takes.
  shownAfterClaim_.reset();
  return place;
}

void TapRule::Shown() {
  if (lastClaim_) {
    // Each later picture restarts the kPictureStood wait.
    shownAfterClaim_ = clock_.Now();
  }
}

}  // namespace duo::web
