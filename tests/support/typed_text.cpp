/*
 * Turns a list of keys into the text they would type, one key after another.
 */
#include "support/typed_text.h"

namespace duo::test {

std::string TypedText(const std::vector<Key>& keys, std::string_view other) {
  std::string typed;
  for (const Key& key : keys) {
    switch (key.kind) {
      case Key::Kind::Character:
        typed += key.character;
        break;
      case Key::Kind::Enter:
        typed += '\r';
        break;
      case Key::Kind::Backspace:
        typed += '\b';
        break;
      case Key::Kind::Other:
        typed += other;
        break;
      // End adds nothing, not even `other`, and the keys after it still count.
      case Key::Kind::End:
        break;
    }
  }
  return typed;
}

}  // namespace duo::test
