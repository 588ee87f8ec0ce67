#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "play/game.h"
#include "support/fakes.h"

namespace duo::test {

// Records, with every bell, the screen the player saw while it rang.
class BellWatchingSpeaker : public RecordingSpeaker {
 public:
  BellWatchingSpeaker(FakeClock& clock, MemoryDisplay& display)
      : RecordingSpeaker(clock), display_(display) {}
  void Bell() override {
    RecordingSpeaker::Bell();
    screensAtBell.push_back(display_.shown);
  }

  std::vector<Screen> screensAtBell;

 private:
  MemoryDisplay& display_;
};

// A Console on fakes with one game's state, for driving the game's procedures directly.
struct GameRig {
  GameRig();

  // Rank names loaded, as before every game, and the Deck holding `top` first, then every other
  // card number in pack order.
  void ArrangeDeck(const std::vector<int>& top);
  // Runs `step` until it returns or the script of keys runs out; true if it returned.
  bool RunUntilInputEnds(const std::function<void()>& step);
  std::vector<int> ToneFrequencies() const;
  const Screen& View() const { return console.View(); }

  FakeClock clock;
  MemoryDisplay display;
  ScriptedKeyboard keyboard;
  BellWatchingSpeaker speaker{clock, display};
  Console console{display, keyboard, speaker};
  Game game{console, clock};
};

// The card number of a rank (1 ace .. 13 king) of a suit ('H', 'D', 'C', 'S').
int CardOf(int rank, char suit);

// Every cell of a rectangle holds `code` in the given colours.
bool AreaIs(const Screen& screen, int top, int left, int bottom, int right, Cell cell);

}  // namespace duo::test
