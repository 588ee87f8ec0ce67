#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/ports.h"
#include "console/screen.h"

namespace duo::web {

// The screen on the page's canvas, drawn by the shared rasterizer, and a text mirror of its rows
// for screen readers. Only the cells that changed are drawn again, and only the rows that changed
// are written to the mirror, so that a screen reader reads out what is new.
class WebDisplay : public Display {
 public:
  WebDisplay();

  void Show(const Screen& screen) override;
  // The page's bell is the speaker's tone; this bell is the terminal's, which a page lacks.
  void Bell() override {}
  void ShowDealNumber(std::uint32_t deal) override;

  // Turns the typing cursor off or back on, for its blink; nothing when no cursor is shown.
  void Blink();

 private:
  // Draws the cell the screen's cursor stands in, if it shows one: from shown_, so that the cell
  // a cursor has left loses it.
  void DrawCursorCell(const Screen& screen);
  void DrawCell(int row, int column);
  void Present();
  void MirrorRow(int row);

  Screen shown_;
  bool lit_ = true;
  bool drawn_ = false;  // the canvas holds shown_
  std::vector<std::uint8_t> rgba_;
  // The rectangle of cells drawn since the last present, in cell units; empty when left > right.
  int top_ = 0, left_ = 0, bottom_ = -1, right_ = -1;
};

}  // namespace duo::web
