#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "raster/enlargement.h"
#include "raster/placement.h"
#include "raster/scaling.h"

namespace duo {

// The held picture enlarged straight to an X window, a band of rows at a time: no image as
// large as the window is ever made in the process (SDL's window surface would be one, as large
// as the window), only one band's buffer, used again for every band, and the black around the
// picture is filled by the X server. Xlib's functions are found in the libX11 SDL has loaded.
class X11Bands {
 public:
  // The presenter for `window`, or null where the window is not on X11 or its pixels are not
  // the picture's own words (a TrueColor or DirectColor visual of ARGB8888's masks, 32 bits a
  // pixel, in this machine's byte order).
  static std::unique_ptr<X11Bands> For(SDL_Window* window);
  ~X11Bands();
  X11Bands(const X11Bands&) = delete;
  X11Bands& operator=(const X11Bands&) = delete;

  // Shows `pixels`, the held picture, enlarged by `enlargement` at `place` in a window of
  // windowWidth x windowHeight: the enlarged pixels that show the held ones in `changed`, or
  // when `whole`, all of them and the black around.
  void Show(std::span<const std::uint32_t> pixels, const raster::Enlargement& enlargement,
            const raster::PictureRect& place, const raster::PixelRect& changed, bool whole,
            int windowWidth, int windowHeight);

  struct Xlib;

 private:
  X11Bands(std::unique_ptr<Xlib> xlib, void* display, unsigned long window, int depth);
  void FillAround(const raster::PictureRect& place, int windowWidth, int windowHeight);
  void PutBand(const raster::PictureRect& place, const raster::PixelRect& band);

  std::unique_ptr<Xlib> xlib_;
  void* display_;
  unsigned long window_;
  int depth_;
  void* gc_ = nullptr;
  std::vector<std::uint32_t> band_;
};

}  // namespace duo
