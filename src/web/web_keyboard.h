#pragma once

#include "console/ports.h"
#include "web/web_display.h"

namespace duo::web {

// The page's key events and pastes, queued by the page (front.js). While it waits for a key,
// it blinks the display's typing cursor.
class WebKeyboard : public Keyboard {
 public:
  explicit WebKeyboard(WebDisplay& display);

  Key NextKey() override;
  void DropTypedKeys() override;

 private:
  WebDisplay& display_;
};

}  // namespace duo::web
