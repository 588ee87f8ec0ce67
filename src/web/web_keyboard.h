#pragma once

#include "console/ports.h"

namespace duo::web {

// The page's keys (typing.js: key events, pastes, the system keyboard, the on-screen keys),
// queued by the page (front.js) up to a bound, as a keyboard buffer; a key beyond it rings
// `bell`'s bell (through duo_web_type_ahead_full).
class WebKeyboard : public Keyboard {
 public:
  explicit WebKeyboard(Speaker& bell);
  ~WebKeyboard() override;
  WebKeyboard(const WebKeyboard&) = delete;
  WebKeyboard& operator=(const WebKeyboard&) = delete;

  Key NextKey() override;
  void DropTypedKeys() override;
};

}  // namespace duo::web
