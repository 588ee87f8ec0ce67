#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "raster/enlargement.h"
#include "raster/placement.h"
#include "raster/scaling.h"
#include "sdl_module/x11_bands.h"

namespace duo {

// The window and what draws into it: the 720 x 400 picture shown in the 4:3 shape of a text
// screen, as large as fits and centred on black, scaled sharp by the rasterizer to the window's
// device pixels, up to a 4K screen's size; past it, held at that size and enlarged as it is shown.
// On a GPU a renderer shows it from a texture; where the only renderer would draw on the CPU, the
// window's own surface takes the pixels, and only the changed ones go to the window system; past
// the 4K size on X11, the enlarged picture goes to the window in bands instead, since the
// window's surface would be as large as the window.
class SdlWindow {
 public:
  // Opens a resizable window at the largest 4:3 size that fits the desktop. Needs SDL's video.
  SdlWindow();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Shows the picture (kImageWidth * kImageHeight * 4 bytes of R, G, B, A) where the pixels in
  // `changed` changed, or all of it, black bands included, when `whole` (the window was
  // exposed, resized, reset).
  void Show(std::span<const std::uint8_t> rgba, raster::PixelRect changed, bool whole);
  // Full screen on and off: the window manager's full screen, or where there is none, the
  // window moved over the whole screen and back, at once either way.
  void ToggleFullScreen();
  void SetTitle(const std::string& title);
  // Makes the texture again at the next Show, after the renderer's device was reset and took
  // it along.
  void RenewPicture() { picture_.reset(); }
  // The descriptor that becomes readable when the window system has news (the X or Wayland
  // connection), or -1 when the video driver has none to show.
  int ConnectionFd() const;
  // Lets go of the renderer's GL context on this thread, which opened the window, so that the
  // thread that draws can make it its own (some drivers refuse a context current elsewhere).
  void LeaveThread();
  // The connection to the window system was lost (the X server went away), or the window was
  // taken away under the program (another program destroyed it, or the server refused a
  // request): nothing more can be shown, and the game must end.
  bool Lost() const;
  // Why, for the program's message: "lost the connection to the display", ...
  std::string LossReason() const;

 private:
  bool MeasureWindow();
  bool Place();
  bool CanDraw();
  X11Bands* Bands();
  void PutOnRenderer(const raster::PixelRect& done, bool whole);
  void PutOnSurface(const raster::PixelRect& done, bool whole);
  void PutEnlarged(SDL_Surface* surface, const raster::PixelRect& put, bool whole);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;  // none: the window's own surface is drawn on
  SDL_Texture* texture_ = nullptr;
  raster::PictureRect place_;
  std::optional<SDL_Rect> windowed_;  // where the window was, while it covers a screen itself
  std::optional<raster::ScaledPicture> picture_;
  int windowWidth_ = 0;  // device pixels
  int windowHeight_ = 0;
  std::unique_ptr<X11Bands> bands_;  // past the 4K size, where the window system takes them
  bool bandsAsked_ = false;
  std::optional<raster::Enlargement> enlargement_;  // set while the picture goes in bands
  bool lost_ = false;
};

}  // namespace duo
