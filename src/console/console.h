#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/ports.h"
#include "console/screen.h"

namespace duo {

enum class EndLine : bool { No, Yes };

// Length of one clock tick, the unit of tone durations.
inline constexpr double kTickSeconds = 1.0 / 18.2;
// How long one Beep holds the program, so that five in a row are heard apart.
inline constexpr double kBeepSeconds = 0.25;
// The longest line AskText and AskNumber take.
inline constexpr int kMaxLineLength = 255;

// The text screen, keyboard and speaker that every screen of the game uses. All the rules of
// writing, reading and tone timing live here; the ports only show, deliver and sound.
class Console {
 public:
  Console(Display& display, Keyboard& keyboard, Speaker& speaker);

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
  Screen screen_;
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
