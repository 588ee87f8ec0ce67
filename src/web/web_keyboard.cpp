#include "web/web_keyboard.h"

#include <emscripten.h>

#include "console/console.h"
#include "web/page.h"

namespace duo::web {

namespace {

// The codes the page gives for keys: a printable ASCII character is its own code, and 0 is a key
// that types nothing.
constexpr int kBackspaceKey = 8;
constexpr int kEnterKey = 13;

Key KeyOf(int code) {
  switch (code) {
    case kBackspaceKey:
      return Key{Key::Kind::Backspace};
    case kEnterKey:
      return Key{Key::Kind::Enter};
    default:
      if (code >= 0x20 && code < 0x7F) {
        return Key{Key::Kind::Character, static_cast<char>(code)};
      }
      return Key{Key::Kind::Other};
  }
}

// The speaker of the keyboard in use, for the page to ring when its queue is full.
Speaker* overflowBell = nullptr;

}  // namespace

WebKeyboard::WebKeyboard() {
  duo_web_line_limit(kMaxLineLength);
}

void WebKeyboard::SetOverflowBell(Speaker* bell) {
  overflowBell = bell;
}

WebKeyboard::~WebKeyboard() {
  overflowBell = nullptr;
}

Key WebKeyboard::NextKey() {
  return KeyOf(duo_web_next_key());
}

void WebKeyboard::DropTypedKeys() {
  duo_web_drop_keys();
}

}  // namespace duo::web

// Called by the page, between the program's own steps, when it drops a key for a full queue.
extern "C" EMSCRIPTEN_KEEPALIVE void duo_web_type_ahead_full() {
  if (duo::web::overflowBell != nullptr) {
    duo::web::overflowBell->Bell();
  }
}
