#pragma once

#include "console/ports.h"

namespace duo::web {

// The page's keys (typing.js: key events, pastes, the system keyboard, the on-screen keys),
// queued by the page (front.js).
class WebKeyboard : public Keyboard {
 public:
  WebKeyboard();

  Key NextKey() override;
  void DropTypedKeys() override;
};

}  // namespace duo::web
