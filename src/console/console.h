#pragma once

// The Console: the game's 25 x 80 text screen, its keyboard and its speaker, with every rule of
// writing, reading a reply and timing tones; it reaches the world only through the ports of
// console/ports.h, and takes the run's settings of sound and pace (console/settings.h).

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/ports.h"
#include "console/screen.h"
#include "console/settings.h"

namespace duo {

enum class EndLine : bool { No, Yes };

// Length of one clock tick, the unit of tone durations, unless the settings say otherwise.
inline constexpr double kTickSeconds = Settings{}.tickSeconds;
// How long one Beep holds the program unless the settings say otherwise.
inline constexpr double kBeepSeconds = Settings{}.beepSeconds;
// The longest line AskText and AskNumber take.
inline constexpr int kMaxLineLength = 255;

// Told when the Console itself refuses a typed line and asks its question again, for a front
// that says what happens.
class LineEvents {
 public:
  virtual ~LineEvents() = default;
  virtual void LineRefused(std::string_view words) = 0;
};

// The text screen, keyboard and speaker that every screen of the game uses. All the rules of
// writing, reading and tone timing live here; the ports only show, deliver and sound.
class Console {
 public:
  // The settings' tick and beep hold time every tone and Beep.
  Console(Display& display, Keyboard& keyboard, Speaker& speaker, const Settings& settings = {});

  void ClearScreen();
  void MoveCursor(int row, int column);
  void SetColour(int foreground, int background);
  void PrintText(std::string_view text, EndLine endLine);
  void PrintNumber(float number, EndLine endLine);
  void PrintBlanks(int count);
  std::string AskText(std::string_view prompt);
  float AskNumber(std::string_view prompt);
  void Beep();
  void PlayTone(int frequency, float ticks);
  // Stops a sounding tone and drops the one waiting, if any.
  void StopTone();
  // Makes the display show the model now.
  void Flush();
  // The number of the deal now on the table, for a front that shows it outside the cells.
  void ShowDealNumber(std::uint32_t deal);
  // Forgets the keys typed and not yet read, so that keys typed ahead for one question do not
  // answer the next.
  void DropTypedKeys();

  const Screen& View() const { return screen_; }
  // The line AskText or AskNumber took last, as typed.
  const std::string& LastLine() const { return lastLine_; }
  // `events` (may be null) is told of every line refused from now on.
  void TellLineEvents(LineEvents* events) { lineEvents_ = events; }

 private:
  void PutCharacter(std::uint8_t code);
  void RowChanged(int row) { changedRows_ |= 1u << (row - 1); }
  void NewLine();
  void ScrollUp();
  void WaitForTones(bool heard);
  // Holds the program until `t` on the speaker's timeline: at once where the sound is heard, and
  // otherwise owed until it next shows, reads or sounds something, so that a silent run of tones
  // is one wait, ending where the waits of each would have ended.
  void HoldUntil(double t, bool heard);
  void Settle();        // waits what is owed
  double SpeakerNow();  // the speaker's time, with what is owed counted as waited
  std::string ReadLine();
  void EraseLastTyped(std::vector<std::pair<int, int>>& typed);
  void RefuseLine();

  Display& display_;
  Keyboard& keyboard_;
  Speaker& speaker_;
  Settings settings_;
  Screen screen_;
  std::string lastLine_;
  LineEvents* lineEvents_ = nullptr;
  std::uint8_t foreground_ = 7;
  std::uint8_t background_ = 0;
  int scrolls_ = 0;    // rows scrolled so far, so that a line being typed can follow its echo
  bool dirty_ = true;  // the model has changed since the display last showed it
  std::uint32_t changedRows_ = kAllRows;  // rows written since the display last showed them

  // The tone timeline: the end of the tone last queued, and the series it belongs to. A series
  // is timed from its start and the running total of its ticks, so its length does not drift.
  static constexpr double kNoTone = -std::numeric_limits<double>::infinity();
  double toneEnd_ = kNoTone;
  double seriesStart_ = 0;
  double seriesTicks_ = 0;
  double owedUntil_ = kNoTone;  // the end of the waits owed, if any
};

}  // namespace duo
