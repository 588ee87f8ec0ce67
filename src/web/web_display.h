#pragma once

#include <cstdint>

#include "console/ports.h"
#include "console/screen.h"
#include "raster/canvas.h"

namespace duo::web {

// The screen on the page, drawn by the shared rasterizer's Canvas, and its rows as text for the
// page's listeners. Only the cells whose look changed are drawn again and put on the page,
// and only the rows that changed are sent as text. The picture holds no cursor: the page draws
// the blinking underline over its cell itself (picture.js), so that a blink wakes neither the
// program nor the picture.
class WebDisplay : public Display {
 public:
  // Without colour, card faces are in reverse video and everything else plain, as in a
  // terminal without colours.
  explicit WebDisplay(bool colour) : colour_(colour) {}

  void Show(const Screen& screen) override;
  // The page's bell is the speaker's tone; this one, the terminal's, only tells the page's
  // listeners (for a page without sound).
  void Bell() override;
  void ShowDealNumber(std::uint32_t deal) override;

 private:
  void Draw(const Screen& before);
  void SendRow(int row);

  bool colour_;
  raster::Canvas canvas_;
  Screen shown_;
  bool drawn_ = false;  // the page holds a picture
};

}  // namespace duo::web
