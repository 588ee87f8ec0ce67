#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "play/game.h"
#include "support/fakes.h"

namespace duo::test {

// Records the Console's screen at every bell (what the player sees while it rings) and at every
// stop of the tones (what stands on the screen when a new game is reset).
class WatchingSpeaker : public RecordingSpeaker {
 public:
  using RecordingSpeaker::RecordingSpeaker;
  void Bell() override {
    RecordingSpeaker::Bell();
    screensAtBell.push_back(console->View());
  }
  void Stop() override {
    RecordingSpeaker::Stop();
    screensAtStop.push_back(console->View());
  }

  const Console* console = nullptr;
  std::vector<Screen> screensAtBell;
  std::vector<Screen> screensAtStop;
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
  WatchingSpeaker speaker{clock};
  Console console{display, keyboard, speaker};
  DealLog log;
  Game game{console, clock, log};
};

// The card number of a rank (1 ace .. 13 king) of a suit ('H', 'D', 'C', 'S').
int CardOf(int rank, char suit);

// Every cell of a rectangle holds `code` in the given colours.
bool AreaIs(const Screen& screen, int top, int left, int bottom, int right, Cell cell);

}  // namespace duo::test
