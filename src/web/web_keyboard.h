#pragma once

#include "console/ports.h"

namespace duo::web {

// The page's keys (typing.js: key events, pastes, the system keyboard, the on-screen keys),
// queued by the page (front.js) up to a bound, as a keyboard buffer; a key beyond it rings the
// overflow bell's bell (through duo_web_type_ahead_full), when one is set.
class WebKeyboard : public Keyboard {
 public:
  WebKeyboard();
  ~WebKeyboard() override;
  WebKeyboard(const WebKeyboard&) = delete;
  WebKeyboard& operator=(const WebKeyboard&) = delete;

  void SetOverflowBell(Speaker* bell);

  Key NextKey() override;
  void DropTypedKeys() override;
};

}  // namespace duo::web
