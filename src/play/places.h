#pragma once

// Which card place a cell of the table screen belongs to, for a front that takes a pointer or
// a tap on the picture: the cells of a place's card face and the place's number under it.

#include <optional>

namespace duo {

// The place (1 to 8) whose card face, or whose number, stands at `row`, `column` (from 1); none
// for the cells between the faces and every other row.
std::optional<int> PlaceAtCell(int row, int column);

}  // namespace duo
