#include "game_script.h"

#include "charset/glyphs.h"
#include "console/console.h"
#include "flow/program.h"
#include "play/row.h"
#include "support/fakes.h"
#include "table/card_face.h"

namespace duo::bench {
namespace {

constexpr std::uint8_t kCardLeftEdge = 0xDD;
constexpr int kResultRow = 15;

int Utf8Length(wchar_t glyph) {
  return glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : 3;
}

// Whether a player sees the change of a cell: a blank whose foreground alone changes looks the
// same, and a terminal need not be told of it.
bool VisiblyChanged(const Cell& before, const Cell& after) {
  const wchar_t glyph = GlyphOf(after.code, true);
  if (glyph != GlyphOf(before.code, true) || after.background != before.background) {
    return true;
  }
  return glyph != L' ' && after.foreground != before.foreground;
}

// Counts the cells each screen visibly changes against the one shown before it, starting from
// the blank screen a terminal shows before the program draws.
class DiffingDisplay : public test::MemoryDisplay {
 public:
  void Show(const Screen& screen) override {
    for (std::size_t i = 0; i < screen.cells.size(); ++i) {
      if (VisiblyChanged(shown.cells[i], screen.cells[i])) {
        ++changed;
        glyphBytes += Utf8Length(GlyphOf(screen.cells[i].code, true));
      }
    }
    test::MemoryDisplay::Show(screen);
  }
  long changed = 0;
  long glyphBytes = 0;
};

int CardValue(std::uint8_t rank) {
  if (rank == 'A') {
    return 1;
  }
  if (rank == 'T') {
    return 10;
  }
  return rank - '0';
}

// The pair claim a player taking every even pair makes, read off the table on the screen.
std::string ClaimFor(const Screen& screen) {
  int last = 0;
  while (last < kSlots && screen.At(kCardTopRow, SlotColumn(last + 1)).code == kCardLeftEdge) {
    ++last;
  }
  if (last < 2) {
    return "";
  }
  int left = CardValue(screen.At(kCardTopRow, SlotColumn(last - 1) + 1).code);
  int right = CardValue(screen.At(kCardTopRow, SlotColumn(last) + 1).code);
  return (left + right) % 2 == 0 ? std::to_string(last) : "";
}

// Answers each question from what the screen asks, the way the script's player would.
class PlayerKeyboard : public Keyboard {
 public:
  explicit PlayerKeyboard(const test::MemoryDisplay& display) : display_(display) {}
  Key NextKey() override {
    if (pending_.empty() && !Answer()) {
      return Key{Key::Kind::End};
    }
    char c = pending_.front();
    pending_.erase(pending_.begin());
    return c == '\r' ? Key{Key::Kind::Enter} : Key{Key::Kind::Character, c};
  }
  std::vector<std::string> answers;
  std::string outcome;

 private:
  bool Answer() {
    const Screen& screen = display_.shown;
    std::string line = test::RowText(screen, screen.cursorRow);
    std::string answer;
    if (line.starts_with("Need Instructions") || line.starts_with("READY TO PLAY")) {
      answer = "Y";
    } else if (line.starts_with("EVEN PAIR")) {
      answer = ClaimFor(screen);
    } else if (line.starts_with("Another game")) {
      answer = "N";
      std::string result = test::RowText(screen, kResultRow);
      outcome = result.substr(0, result.find_last_not_of(' ') + 1);
    } else {
      return false;
    }
    answers.push_back(answer);
    pending_ = answer + '\r';
    return true;
  }

  const test::MemoryDisplay& display_;
  std::string pending_;
};

}  // namespace

ScriptedRun PlayScriptedRun() {
  test::FakeClock clock;
  DiffingDisplay display;
  PlayerKeyboard keyboard(display);
  test::RecordingSpeaker speaker(clock);
  Console console(display, keyboard, speaker);
  ScriptedRun run;
  try {
    RunProgram(console, clock);
  } catch (const SessionEnd&) {
    run.outcome = "input ended early";
  }
  console.Flush();
  run.answers = keyboard.answers;
  run.changedCells = display.changed;
  run.changedGlyphBytes = display.glyphBytes;
  run.shows = display.shows;
  if (run.outcome.empty()) {
    run.outcome = keyboard.outcome;
  }
  return run;
}

std::vector<Screen> FirstScreens() {
  test::Rig rig;
  rig.keyboard.Type("n\r\r\r\r");
  std::vector<Screen> screens;
  rig.keyboard.beforeKey = [&] { screens.push_back(rig.console.View()); };
  try {
    RunProgram(rig.console, rig.clock);
  } catch (const SessionEnd&) {
  }
  return screens;
}

}  // namespace duo::bench
