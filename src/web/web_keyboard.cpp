#include "web/web_keyboard.h"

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

}  // namespace

WebKeyboard::WebKeyboard() {
  duo_web_line_limit(kMaxLineLength);
}

Key WebKeyboard::NextKey() {
  return KeyOf(duo_web_next_key());
}

void WebKeyboard::DropTypedKeys() {
  duo_web_drop_keys();
}

}  // namespace duo::web
