// The game in a web page: the same Console and game as in the terminal, on the page's canvas,
// keys, Web Audio and clock.
#include <array>
#include <optional>
#include <string>

#include "cli/options.h"
#include "console/console.h"
#include "console/ports.h"
#include "flow/program.h"
#include "play/deal_log.h"
#include "web/page.h"
#include "web/web_clock.h"
#include "web/web_display.h"
#include "web/web_keyboard.h"
#include "web/web_speaker.h"

namespace {

// The deal that `?deal=N` in the address asks for, read as the command line reads --deal N; a
// bad value gets a note in the title, and the game deals from the time of day.
std::optional<std::uint32_t> RequestedDeal() {
  std::array<char, 64> value{};
  if (duo_web_deal_parameter(value.data(), static_cast<int>(value.size())) < 0) {
    return std::nullopt;
  }
  std::array<const char*, 2> arguments{"--deal", value.data()};
  duo::CommandLine line = duo::ParseCommandLine(arguments, nullptr);
  if (line.action != duo::CommandLine::Action::Play) {
    std::string note = "deal= takes a number from 0 to " + std::to_string(duo::kLargestDeal);
    duo_web_note(note.data(), static_cast<int>(note.size()));
    return std::nullopt;
  }
  return line.options.deal;
}

}  // namespace

int main() {
  duo::web::WebClock clock;
  duo::web::WebDisplay display;
  duo::web::WebKeyboard keyboard(display);
  duo::web::WebSpeaker speaker;
  duo::Console console(display, keyboard, speaker);
  duo::DealLog log;
  // The page's keys never end (no signal, no end of input), so no SessionEnd comes.
  const int status = duo::RunProgram(console, clock, RequestedDeal(), log);
  console.StopTone();
  // The screen the program leaves, cleared, stays on the page.
  console.Flush();
  duo_web_program_ended(status);
  return status;
}
