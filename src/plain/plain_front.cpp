/*
 * Joins the parts of a front that works in lines of text: one narrator hears the game's events,
 * the keys taken and the bells, and its words go to the output descriptor. The ports handed out
 * refer into Parts, so they must not outlive the front.
 */
#include "plain/plain_front.h"

#include <utility>

#include "narrator/narrated_ports.h"
#include "narrator/narrator.h"
#include "plain/line_keyboard.h"
#include "plain/plain_clock.h"
#include "plain/plain_output.h"
#include "system/signals.h"

namespace duo {
namespace {

// Nothing to draw: the narrator says what happens.
class NoScreen : public Display {
 public:
  void Show(const Screen&) override {}
  void Bell() override {}  // no bell byte: the narrator says "refused"
};

}  // namespace

// Members are built in the order declared, so keys and keyboard must stay below the narrator they
// refer to. The narrator's sink holds `this`, so a Parts must not be moved.
struct PlainFront::Parts {
  Parts(int input, int output) : out(output), keys(input, narrator) {}
  plain::PlainOutput out;
  narrator::Narrator narrator{[this](const std::string& line) { out.Line(line); }};
  NoScreen display;
  plain::LineKeyboard keys;
  narrator::NarratedKeyboard keyboard{keys, narrator};
  plain::PlainClock clock;
};

PlainFront::PlainFront(int input, int output) {
  InstallSignalHandlers();
  parts_ = std::make_unique<Parts>(input, output);
}

PlainFront::~PlainFront() = default;

Clock& PlainFront::clock() {
  return parts_->clock;
}
Display& PlainFront::display() {
  return parts_->display;
}
Keyboard& PlainFront::keyboard() {
  return parts_->keyboard;
}
GameEvents& PlainFront::events() {
  return parts_->narrator;
}
SpeakerMaker PlainFront::Narrated(SpeakerMaker maker) {
  return [this, maker = std::move(maker)](const Settings& settings) -> std::unique_ptr<Speaker> {
    return std::make_unique<narrator::NarratedSpeaker>(maker(settings), parts_->narrator);
  };
}
bool PlainFront::InputEnded() const {
  return parts_->keys.Ended();
}

}  // namespace duo
