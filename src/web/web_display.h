#pragma once

#include <cstdint>

#include "console/ports.h"
#include "console/screen.h"
#include "raster/canvas.h"

namespace duo::web {

// The screen on the page's canvas, drawn by the shared rasterizer's Canvas, and a text mirror of
// its rows for screen readers. Only the cells whose look changed are drawn again and put on the
// page, and only the rows that changed are written to the mirror, so that a screen reader reads
// out what is new.
class WebDisplay : public Display {
 public:
  void Show(const Screen& screen) override;
  // The page's bell is the speaker's tone; this bell is the terminal's, which a page lacks.
  void Bell() override {}
  void ShowDealNumber(std::uint32_t deal) override;

  // Turns the typing cursor off or back on, for its blink; nothing when no cursor is shown.
  void Blink();

 private:
  void Draw();
  void MirrorRow(int row);

  raster::Canvas canvas_;
  Screen shown_;
  bool lit_ = true;
  bool drawn_ = false;  // the page holds a picture
};

}  // namespace duo::web
