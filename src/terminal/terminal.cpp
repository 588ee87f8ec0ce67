/*
 * Builds the display, clock and keyboard as one unit and forwards calls to them; Open and Close
 * concern the display alone.
 */
#include "terminal/terminal.h"

#include "system/signals.h"
#include "terminal/hand_reset.h"
#include "terminal/real_clock.h"
#include "terminal/signal_responder.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_keyboard.h"

namespace duo {

struct Terminal::Parts {
  explicit Parts(const Options& options) : display(options) {}
  // Declaration order matters: each later member is constructed with references to earlier ones.
  TerminalDisplay display;
  SignalResponder responder{display};
  RealClock clock{responder};
  TerminalKeyboard keyboard{responder, display};
};

Terminal::Terminal(const Options& options) {
  InstallSignalHandlers(HandReset);
  parts_ = std::make_unique<Parts>(options);
}

Terminal::~Terminal() {
  // Runs while parts_ still exists; after an explicit Close the display returns at once.
  Close();
}

Clock& Terminal::clock() {
  return parts_->clock;
}
Display& Terminal::display() {
  return parts_->display;
}
Keyboard& Terminal::keyboard() {
  return parts_->keyboard;
}
void Terminal::Open() {
  parts_->display.Open();
}
void Terminal::Close() {
  parts_->display.Close();
}

}  // namespace duo
