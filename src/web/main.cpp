// The game in a web page: the same Console and game as in the terminal, on the page's canvas,
// keys, Web Audio and clock.
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/ports.h"
#include "play/deal_log.h"
#include "session/session.h"
#include "sound/silent_speaker.h"
#include "web/page.h"
#include "web/page_options.h"
#include "web/web_clock.h"
#include "web/web_display.h"
#include "web/web_keyboard.h"
#include "web/web_recorder.h"
#include "web/web_speaker.h"

namespace {

// The page shows the deal lines with no line feed after the last.
std::string PageDealLines(const duo::DealLog& log) {
  std::string lines = duo::DealLines(log);
  if (!lines.empty()) {
    lines.pop_back();
  }
  return lines;
}

}  // namespace

int main() {
  const duo::Options options = duo::web::PageOptions();
  duo::web::WebClock clock;
  duo::web::WebDisplay display(options.colour);
  duo::web::WebKeyboard keyboard;
  const duo::SessionPorts ports{display, keyboard, clock, [&]() -> std::unique_ptr<duo::Speaker> {
                                  if (options.quiet) {
                                    return std::make_unique<duo::SilentSpeaker>(clock, &display);
                                  }
                                  return std::make_unique<duo::web::WebSpeaker>();
                                }};
  duo::DealLog log;
  duo::web::WebRecorder recorder;
  // The page's keys never end (no signal, no end of input), so no SessionEnd comes; a page
  // closed mid-game is the page's to record. The page is told of the end while the speaker still
  // stands, as before the program returns.
  return duo::RunSession(ports, options, log, &recorder, [&](duo::Console& console, int status) {
    // The screen the program leaves, cleared, stays on the page.
    console.Flush();
    const std::string lines = PageDealLines(log);
    duo::web::ShowRecordStatistics();
    duo_web_program_ended(status, lines.data(), static_cast<int>(lines.size()));
  });
}
