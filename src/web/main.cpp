// The game in a web page: the same Console and game as in the terminal, on the page's canvas,
// keys, Web Audio and clock.
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/ports.h"
#include "flow/program.h"
#include "narrator/narrated_ports.h"
#include "narrator/narrator.h"
#include "play/deal_log.h"
#include "sound/silent_speaker.h"
#include "web/page.h"
#include "web/page_options.h"
#include "web/web_clock.h"
#include "web/web_display.h"
#include "web/web_keyboard.h"
#include "web/web_recorder.h"
#include "web/web_speaker.h"

namespace {

// The run's narrator, for the page's `Read the table`.
duo::narrator::Narrator* gNarrator = nullptr;

std::string DealLines(const duo::DealLog& log) {
  std::string lines;
  for (const duo::DealRecord& record : log) {
    lines += (lines.empty() ? "" : "\n") + duo::DealLine(record);
  }
  return lines;
}

}  // namespace

extern "C" void duo_web_read_table() {
  if (gNarrator != nullptr) {
    gNarrator->ReadTable();
  }
}

int main() {
  const duo::Options options = duo::web::PageOptions();
  duo::web::WebClock clock;
  duo::web::WebDisplay display(options.colour);
  duo::web::WebKeyboard keyboard;
  std::unique_ptr<duo::Speaker> speaker;
  if (options.quiet) {
    speaker = std::make_unique<duo::SilentSpeaker>(clock, &display);
  } else {
    speaker = std::make_unique<duo::web::WebSpeaker>();
  }
  // The live region's words, from what the game shows, takes and rings.
  duo::narrator::Narrator narrator(
      [](const std::string& line) { duo_web_say(line.data(), static_cast<int>(line.size())); });
  gNarrator = &narrator;
  duo_web_narrator_ready();
  duo::narrator::NarratedDisplay narratedDisplay(display, narrator);
  duo::narrator::NarratedKeyboard narratedKeyboard(keyboard, narrator);
  duo::narrator::NarratedSpeaker narratedSpeaker(*speaker, narrator);
  duo::Console console(narratedDisplay, narratedKeyboard, narratedSpeaker);
  duo::DealLog log;
  duo::web::WebRecorder recorder;
  // The page's keys never end (no signal, no end of input), so no SessionEnd comes; a page
  // closed mid-game is the page's to record.
  const int status = duo::RunProgram(console, clock, options.deal, log, &recorder);
  console.StopTone();
  gNarrator = nullptr;
  // The screen the program leaves, cleared, stays on the page.
  console.Flush();
  const std::string lines = DealLines(log);
  duo::web::ShowRecordStatistics();
  duo_web_program_ended(status, lines.data(), static_cast<int>(lines.size()));
  return status;
}
