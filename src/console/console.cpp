/*
 * Keeps the screen as a grid of cells and turns printing, questions and tones into calls on a
 * display, a keyboard and a speaker. Printing changes only the grid and marks it dirty; Flush
 * hands the changed rows to the display, and ReadLine flushes before it asks for a key. A wait for
 * sound that is not heard does not block at once: its end is kept in owedUntil_, and Settle waits
 * it out before the next picture or key. Tones that follow without a gap form one series with a
 * common start.
 */
#include "console/console.h"

#include <algorithm>

#include "console/exit_status.h"
#include "console/number_format.h"
#include "console/reply.h"

namespace duo {

Console::Console(Display& display, Keyboard& keyboard, Speaker& speaker, const Settings& settings)
    : display_(display), keyboard_(keyboard), speaker_(speaker), settings_(settings) {}

// The blank cells take the current colours, so a new background has to be set before this call.
void Console::ClearScreen() {
  screen_.cells.fill(Cell{' ', foreground_, background_});
  changedRows_ = kAllRows;
  screen_.cursorRow = 1;
  screen_.cursorColumn = 1;
  dirty_ = true;
}

void Console::MoveCursor(int row, int column) {
  screen_.cursorRow = std::clamp(row, 1, kScreenRows);
  screen_.cursorColumn = std::clamp(column, 1, kScreenColumns);
  dirty_ = true;
}

// Values are masked, not refused: 9 as a background becomes 1.
void Console::SetColour(int foreground, int background) {
  foreground_ = static_cast<std::uint8_t>(foreground & 15);
  background_ = static_cast<std::uint8_t>(background & 7);
}

void Console::PrintText(std::string_view text, EndLine endLine) {
  // The wrap waits for the next character, so after a full row the cursor stands one past the last
  // column and room is 0. A text that does not fit starts on a new row, unless it is at column 1
  // already, where a new row would not help.
  int room = kScreenColumns - screen_.cursorColumn + 1;
  if (static_cast<int>(text.size()) > room && screen_.cursorColumn != 1) {
    NewLine();
  }
  for (char c : text) {
    PutCharacter(static_cast<std::uint8_t>(c));
  }
  if (endLine == EndLine::Yes) {
    NewLine();
  }
}

void Console::PrintNumber(float number, EndLine endLine) {
  PrintText(FormatNumber(number), endLine);
}

void Console::PrintBlanks(int count) {
  // The count wraps at the screen width, so exactly kScreenColumns blanks print nothing.
  int blanks = count < 0 ? 0 : count % kScreenColumns;
  for (int i = 0; i < blanks; ++i) {
    PutCharacter(' ');
  }
}

std::string Console::AskText(std::string_view prompt) {
  for (;;) {
    PrintText(std::string(prompt) + "? ", EndLine::No);
    lastLine_ = ReadLine();
    if (auto reply = ReadTextReply(lastLine_)) {
      return *reply;
    }
    RefuseLine();
  }
}

float Console::AskNumber(std::string_view prompt) {
  for (;;) {
    PrintText(std::string(prompt) + "? ", EndLine::No);
    lastLine_ = ReadLine();
    if (auto reply = ReadNumberReply(lastLine_)) {
      return *reply;
    }
    RefuseLine();
  }
}

void Console::Beep() {
  const bool heard = speaker_.BellHeard();
  WaitForTones(heard);
  double start = SpeakerNow();
  speaker_.Bell();
  HoldUntil(start + settings_.beepSeconds, heard);
}

void Console::PlayTone(int frequency, float ticks) {
  const bool heard = speaker_.TonesHeard();
  double length = std::max(0.0f, ticks);
  double start = SpeakerNow();
  if (start < toneEnd_) {
    Flush();
    // The wait stops short of the tone's end by Lead(), so the speaker is given the next tone
    // before the last one is over.
    HoldUntil(toneEnd_ - speaker_.Lead(), heard);
    // However late the wait ended, the tone starts where the last one ends.
    start = toneEnd_;
    seriesTicks_ += length;
  } else {
    if (heard) {
      Settle();
    }
    seriesStart_ = start;
    seriesTicks_ = length;
  }
  // The end is worked out from the series' start, so rounding does not add up from tone to tone:
  // after tones of 2 and 3 ticks it is seriesStart_ plus 5 ticks.
  toneEnd_ = seriesStart_ + seriesTicks_ * settings_.tickSeconds;
  speaker_.Start(Tone{frequency, start, toneEnd_});
}

void Console::StopTone() {
  Settle();
  speaker_.Stop();
  // Nothing sounds any more, so the next tone starts a new series when it comes.
  toneEnd_ = kNoTone;
}

void Console::Flush() {
  if (dirty_) {
    Settle();
    display_.ShowRows(screen_, changedRows_);
    dirty_ = false;
    changedRows_ = 0;
  }
}

void Console::ShowDealNumber(std::uint32_t deal) {
  Settle();
  display_.ShowDealNumber(deal);
}

void Console::DropTypedKeys() {
  Settle();
  keyboard_.DropTypedKeys();
}

void Console::PutCharacter(std::uint8_t code) {
  if (screen_.cursorColumn > kScreenColumns) {
    NewLine();
  }
  screen_.At(screen_.cursorRow, screen_.cursorColumn) = Cell{code, foreground_, background_};
  RowChanged(screen_.cursorRow);
  ++screen_.cursorColumn;
  dirty_ = true;
}

void Console::NewLine() {
  screen_.cursorColumn = 1;
  if (screen_.cursorRow >= kTextRows) {
    ScrollUp();
    screen_.cursorRow = kTextRows;
  } else {
    ++screen_.cursorRow;
  }
  dirty_ = true;
}

void Console::ScrollUp() {
  auto rowStart = [this](int row) { return screen_.cells.begin() + (row - 1) * kScreenColumns; };
  // Source and destination overlap; copying forwards works because the destination starts first.
  // Rows below kTextRows stay put.
  std::copy(rowStart(2), rowStart(kTextRows + 1), rowStart(1));
  std::fill(rowStart(kTextRows), rowStart(kTextRows + 1), Cell{' ', foreground_, background_});
  changedRows_ |= (1u << kTextRows) - 1;
  ++scrolls_;
}

void Console::WaitForTones(bool heard) {
  Flush();
  if (SpeakerNow() < toneEnd_) {
    HoldUntil(toneEnd_, heard);
  }
}

void Console::HoldUntil(double t, bool heard) {
  owedUntil_ = std::max(owedUntil_, t);
  if (heard) {
    Settle();
  }
}

void Console::Settle() {
  if (owedUntil_ != kNoTone) {
    const double t = owedUntil_;
    owedUntil_ = kNoTone;  // a wait that ends the program is not owed again
    speaker_.WaitUntil(t);
  }
}

double Console::SpeakerNow() {
  // An owed wait counts as time already passed, so unheard sounds still follow one another at
  // their proper times.
  return std::max(speaker_.Now(), owedUntil_);
}

std::string Console::ReadLine() {
  std::string line;
  std::vector<std::pair<int, int>> typed;  // where each character went, rows counted with scrolls_
  screen_.cursorVisible = true;
  screen_.cursorForeground = foreground_;
  dirty_ = true;
  for (;;) {
    Flush();
    // Flush settles only when something is dirty, so an owed wait is also paid here before the key
    // is read.
    Settle();
    Key key = keyboard_.NextKey();
    switch (key.kind) {
      case Key::Kind::Character:
        if (static_cast<int>(line.size()) >= kMaxLineLength) {
          speaker_.Bell();
          break;
        }
        PutCharacter(static_cast<std::uint8_t>(key.character));
        // Recorded after PutCharacter, which may wrap or scroll first. Row 10 with scrolls_ at 2
        // is kept as 12; once scrolls_ is 3, EraseLastTyped finds it at row 9.
        typed.emplace_back(screen_.cursorRow + scrolls_, screen_.cursorColumn - 1);
        line.push_back(key.character);
        break;
      case Key::Kind::Backspace:
        if (!line.empty()) {
          EraseLastTyped(typed);
          line.pop_back();
        }
        break;
      case Key::Kind::Enter:
        screen_.cursorVisible = false;
        NewLine();
        return line;
      case Key::Kind::End:
        screen_.cursorVisible = false;
        // Shows the screen without its cursor before the exception leaves the loop.
        dirty_ = true;
        Flush();
        throw SessionEnd{kInputEndedStatus};
      case Key::Kind::Other:
        break;
    }
  }
}

void Console::EraseLastTyped(std::vector<std::pair<int, int>>& typed) {
  // Needs a character to erase: typed and the line grow and shrink together, so the caller's check
  // of the line covers both.
  auto [row, column] = typed.back();
  typed.pop_back();
  row -= scrolls_;
  if (row < 1) {
    // The echo has scrolled off the top; only the line itself can still shrink.
    return;
  }
  screen_.At(row, column) = Cell{' ', foreground_, background_};
  RowChanged(row);
  screen_.cursorRow = row;
  screen_.cursorColumn = column;
  dirty_ = true;
}

void Console::RefuseLine() {
  constexpr std::string_view kRedo = "Redo from start";
  NewLine();
  PrintText(kRedo, EndLine::Yes);
  if (lineEvents_ != nullptr) {
    lineEvents_->LineRefused(kRedo);
  }
}

}  // namespace duo
