#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "console/ports.h"
#include "console/screen.h"
#include "raster/canvas.h"
#include "raster/scaling.h"
#include "web/upright_view.h"

namespace duo::web {

// The screen on the page, drawn by the shared rasterizer's Canvas and scaled by its
// ScaledPicture to the page's canvas, device pixel for device pixel, as the window scales it; and
// its rows as text for the page's listeners. Only the cells whose look changed are drawn and
// scaled again and put on the page, and only the rows that changed are sent as text. The picture
// holds no cursor: the page draws the blinking underline over its cell itself (picture.js), so that
// a blink wakes neither the program nor the picture.
class WebDisplay : public Display {
 public:
  // Without colour, card faces are in reverse video and everything else plain, as in a
  // terminal without colours.
  explicit WebDisplay(bool colour);
  ~WebDisplay() override;
  WebDisplay(const WebDisplay&) = delete;
  WebDisplay& operator=(const WebDisplay&) = delete;

  void Show(const Screen& screen) override;
  // The page's bell is the speaker's tone; this one, the terminal's, only tells the page's
  // listeners (for a page without sound).
  void Bell() override;
  void ShowDealNumber(std::uint32_t deal) override;

  // The page's canvas is now `width` x `height` device pixels: the whole picture is scaled again.
  void Resize(int width, int height);
  // Shows the table rearranged for a phone held upright (upright_view.h), or the whole screen.
  void SetUpright(bool upright);
  // The screen cell (row, column) under device pixel (x, y) of the page's canvas; row 0 for none.
  raster::CellPlace CellAt(int x, int y) const;
  // The device pixels of the canvas that show screen cell (row, column) in the upright view;
  // empty where none does, or in the whole screen's view.
  raster::PixelRect CellBox(int row, int column) const;
  // Shows again the last screen that was not blank, without its cursor: at the end of a run the
  // page keeps the finished table under its notes, not the screen the program cleared.
  void ShowLastPicture();
  // The picture before scaling (kImageWidth x kImageHeight RGBA), for the page's tests.
  const std::uint8_t* Source() const { return canvas_.Pixels().data(); }

 private:
  // Shows `screen`, in the look the page shows (its colours already the page's).
  void Put(const Screen& screen);
  void Draw(const Screen& before);
  // Scales the picture's pixels in `changed` and puts the device pixels they reach on the page.
  void Present(const raster::PixelRect& changed);
  // The scalings for the canvas's size, made at the first picture or a new size.
  void Size(int width, int height);
  // The upright picture's bands for the canvas's size and what the screen shows.
  void LayOutUpright();
  // Scales the upright grid's pixels in `changed` and puts the device pixels they reach.
  void PresentUpright(const raster::PixelRect& changed);
  // The band of the upright picture under canvas row `y`; -1 for none.
  int BandAt(int y) const;
  void SendRow(int row);

  bool colour_;
  raster::Canvas canvas_;
  // In the page's byte order, so that the page's canvas takes the part presented straight from
  // the program's memory.
  std::optional<raster::ScaledPicture> scaled_;
  // The upright view: its grid drawn, each band's scaling and place, and the picture they make.
  bool upright_ = false;
  bool uprightTable_ = false;  // the grid holds the table rearranged, else the whole screen
  // Made with the first upright layout: drawing a Canvas's blank screen at its making showed in
  // the page's start, and a desktop never needs this one.
  std::optional<raster::Canvas> uprightCanvas_;
  std::vector<raster::ScaledPicture> bands_;
  std::vector<raster::PixelRect> bandSources_;
  std::vector<int> bandTops_;
  Screen shown_;
  std::optional<Screen> lastPicture_;  // the last screen shown that was not blank
  bool drawn_ = false;                 // the page holds a picture
};

}  // namespace duo::web
