#pragma once

#include "play/game.h"

namespace duo {

// Every game variable back to zero or empty (the rank-letter list rewound with them) and any
// sounding tone stopped; the random source, the screen and the colours are left alone.
void ResetGameState(Game& game);

}  // namespace duo
