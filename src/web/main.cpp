// The game in a web page: the same Console and game as in the terminal, on the page's canvas,
// keys, Web Audio and clock.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/ports.h"
#include "narrator/narrated_ports.h"
#include "narrator/narrator.h"
#include "play/deal_log.h"
#include "session/session.h"
#include "sound/silent_speaker.h"
#include "web/page.h"
#include "web/page_options.h"
#include "web/tap.h"
#include "web/web_clock.h"
#include "web/web_display.h"
#include "web/web_keyboard.h"
#include "web/web_recorder.h"
#include "web/web_speaker.h"

namespace {

// The run's narrator, for the page's `Read the table`, and its rule for taps on the picture.
duo::narrator::Narrator* gNarrator = nullptr;
duo::web::TapRule* gTaps = nullptr;

// The page shows the deal lines with no line feed after the last.
std::string PageDealLines(const duo::DealLog& log) {
  std::string lines = duo::DealLines(log);
  if (!lines.empty()) {
    lines.pop_back();
  }
  return lines;
}

}  // namespace

extern "C" void duo_web_read_table() {
  if (gNarrator != nullptr) {
    gNarrator->ReadTable();
  }
}

extern "C" int duo_web_tap(int row, int column) {
  if (gTaps == nullptr) {
    return 0;
  }
  return gTaps->Tap(row, column).value_or(0);
}

extern "C" int duo_web_at_pair_question() {
  return gTaps != nullptr && gTaps->AtPairQuestion() ? 1 : 0;
}

int main() {
  const duo::Options options = duo::web::PageOptions();
  duo::web::WebClock clock;
  // Outlives the run: a page resized after the end scales the last picture again.
  static duo::web::WebDisplay display(options.colour);
  duo::web::WebKeyboard keyboard;
  // The live region's words, from what the game does, takes and rings.
  duo::narrator::Narrator narrator(
      [](const std::string& line) { duo_web_say(line.data(), static_cast<int>(line.size())); });
  gNarrator = &narrator;
  duo_web_narrator_ready();
  duo::web::TapRule taps(narrator, clock);
  gTaps = &taps;
  duo::web::TapWatchedDisplay watchedDisplay(display, taps);
  duo::narrator::NarratedKeyboard narratedKeyboard(keyboard, narrator);
  const duo::SessionPorts ports{
      watchedDisplay, narratedKeyboard, clock,
      [&](const duo::Settings& settings) -> std::unique_ptr<duo::Speaker> {
        std::unique_ptr<duo::Speaker> speaker;
        if (settings.quiet) {
          speaker = std::make_unique<duo::SilentSpeaker>(clock, &display);
        } else {
          speaker = std::make_unique<duo::web::WebSpeaker>(settings.bellSeconds);
        }
        // Keys dropped for a full type-ahead ring the speaker's own bell (no refusal to narrate).
        keyboard.SetOverflowBell(speaker.get());
        return std::make_unique<duo::narrator::NarratedSpeaker>(std::move(speaker), narrator);
      },
      &narrator};
  duo::DealLog log;
  duo::web::WebRecorder recorder;
  // The page's keys never end (no signal, no end of input), so no SessionEnd comes; a page
  // closed mid-game is the page's to record. The page is told of the end while the speaker still
  // stands, as before the program returns.
  const int status =
      duo::RunSession(ports, options, log, &recorder, [&](duo::Console& console, int status) {
        // The finished table stays on the page under the end's notes, not the cleared screen.
        console.Flush();
        display.ShowLastPicture();
        const std::string lines = PageDealLines(log);
        duo::web::ShowRecordStatistics();
        const std::string share = log.empty() ? "" : duo::DayShareLine(log.front()).value_or("");
        duo_web_day_share(share.data(), static_cast<int>(share.size()));
        duo_web_program_ended(status, lines.data(), static_cast<int>(lines.size()));
      });
  gNarrator = nullptr;
  gTaps = nullptr;
  keyboard.SetOverflowBell(nullptr);  // the session's speaker is gone
  return status;
}
