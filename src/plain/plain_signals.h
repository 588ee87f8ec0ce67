#pragma once

namespace duo::plain {

// Acts on what the signal handlers recorded, wherever the plain front waits, reads or writes: an
// ending signal throws SessionEnd with 128 + its number, Ctrl-Z stops the program until it is
// continued. There is no screen to repaint.
void ActOnSignals();

}  // namespace duo::plain
