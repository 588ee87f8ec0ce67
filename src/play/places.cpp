/*
 * Finds a cell's place by testing the eight places in turn against their drawn positions; the
 * upper bounds are exclusive, so the column just past a face does not belong to it.
 */
#include "play/places.h"

#include "play/row.h"
#include "table/card_face.h"
#include "table/table_screen.h"

namespace duo {

std::optional<int> PlaceAtCell(int row, int column) {
  for (int place = 1; place <= kSlots; ++place) {
    const bool onFace = row >= kCardTopRow && row < kCardTopRow + kCardHeight &&
                        column >= SlotColumn(place) && column < SlotColumn(place) + kCardWidth;
    const bool onNumber = row == kPlaceNumberRow && column == PlaceNumberColumn(place);
    if (onFace || onNumber) {
      return place;
    }
  }
  return std::nullopt;
}

}  // namespace duo
