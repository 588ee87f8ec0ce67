/*
 * Wipes stored values and any tone before each game starts.
 */
#include "flow/reset.h"

namespace duo {

void ResetGameState(Game& game) {
  game.values = GameValues{};
  game.console.StopTone();
}

}  // namespace duo
