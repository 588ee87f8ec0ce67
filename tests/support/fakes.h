#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/ports.h"

namespace duo::test {

// Time passes only when somebody waits; every wait is recorded.
class FakeClock : public Clock {
 public:
  double Now() override { return now; }
  void WaitUntil(double t) override;
  TimeOfDay TimeOfDayNow() override { return timeOfDay; }

  double now = 1000.0;
  double overshoot = 0;  // how late every wait wakes, as a loaded machine would
  TimeOfDay timeOfDay{12, 34, 56, 50};
  std::vector<double> waits;         // each target time asked for
  std::function<void()> duringWait;  // called at the start of each wait, when given
};

// Plays nothing; records what it was asked to play, on the fake clock's timeline.
class RecordingSpeaker : public Speaker {
 public:
  explicit RecordingSpeaker(FakeClock& clock) : clock_(clock) {}
  double Now() override { return clock_.Now(); }
  void WaitUntil(double t) override { clock_.WaitUntil(t); }
  void Start(const Tone& tone) override { tones.push_back(tone); }
  void Stop() override { stops.push_back(clock_.Now()); }
  void Bell() override { bells.push_back(clock_.Now()); }
  bool TonesHeard() override { return tonesHeard; }
  bool BellHeard() override { return bellHeard; }

  bool tonesHeard = true;
  bool bellHeard = true;
  std::vector<Tone> tones;
  std::vector<double> stops;
  std::vector<double> bells;

 private:
  FakeClock& clock_;
};

// Keeps the screen it was last shown.
class MemoryDisplay : public Display {
 public:
  void Show(const Screen& screen) override {
    shown = screen;
    ++shows;
  }
  void Bell() override { ++bells; }
  void ShowDealNumber(std::uint32_t deal) override { dealNumbers.push_back(deal); }
  // Counts the rows that changed without being named, then shows.
  void ShowRows(const Screen& screen, std::uint32_t changedRows) override;

  Screen shown;
  int shows = 0;
  int bells = 0;
  std::vector<std::uint32_t> dealNumbers;  // as told, one for each shuffle
  std::uint32_t lastChangedRows = 0;
  int unnamedRowChanges = 0;  // rows that differed from the last screen shown, unnamed
};

// Gives the keys of a script one by one, then reports the end of input. In a script, '\r' and
// '\n' are ENTER, '\b' is Backspace, other control characters are keys that type nothing.
class ScriptedKeyboard : public Keyboard {
 public:
  Key NextKey() override;
  void Type(std::string_view keys);      // adds keys to the script
  void TypeLine(std::string_view line);  // adds the keys and ENTER
  void Add(Key key) { keys_.push_back(key); }
  bool Exhausted() const { return keys_.empty(); }
  // Called before each key is given, e.g. to look at the screen at a prompt.
  std::function<void()> beforeKey;
  int taken = 0;

 private:
  std::deque<Key> keys_;
};

// A Console wired to fakes.
struct Rig {
  FakeClock clock;
  MemoryDisplay display;
  ScriptedKeyboard keyboard;
  RecordingSpeaker speaker{clock};
  Console console{display, keyboard, speaker};
};

// The characters of one row (columns 1-80) as bytes of their codes.
std::string RowText(const Screen& screen, int row);
// The characters of a row from `column`, `length` long.
std::string TextAt(const Screen& screen, int row, int column, int length);

}  // namespace duo::test
