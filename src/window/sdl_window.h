#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <string>

namespace duo {

// The window and what draws into it: a renderer and a streaming texture of the 720 x 400
// picture, shown in the 4:3 shape of a text screen, as large as fits and centred on black.
class SdlWindow {
 public:
  // Opens a resizable window at the largest 4:3 size that fits the desktop. Needs SDL's video.
  SdlWindow();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Copies the pixel rows [first, end) of the picture (kImageWidth * kImageHeight * 4 bytes of
  // R, G, B, A) into the texture.
  void Upload(std::span<const std::uint8_t> rgba, int first, int end);
  // Draws the texture into the window and shows it.
  void Present();
  void ToggleFullScreen();
  void SetTitle(const std::string& title);
  // Makes the texture again, blank, after the renderer's device was reset and took it along.
  void RenewPicture();
  // The descriptor that becomes readable when the window system has news (the X or Wayland
  // connection), or -1 when the video driver has none to show.
  int ConnectionFd() const;
  // The connection to the window system was lost (the X server went away): nothing more can be
  // shown, and the game must end.
  bool Lost() const { return lost_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool lost_ = false;
};

}  // namespace duo
