#include "window/sdl_window.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <stdexcept>
#include <string_view>

#include "raster/placement.h"
#include "raster/raster.h"
#include "window/x11_link.h"

namespace duo {
namespace {

constexpr const char* kTitle = "DUO-DROP";

std::runtime_error SdlError(const std::string& what) {
  return std::runtime_error(what + ": " + SDL_GetError());
}

// The largest 4:3 window that fits the desktop's usable area (without panels), at least the
// picture's own size when the desktop is smaller than that.
raster::PictureRect StartingSize() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    return {0, 0, raster::kImageWidth, raster::kImageWidth * 3 / 4};
  }
  return raster::FitPicture(usable.w, usable.h);
}

// libwayland-client is loaded by SDL already; this only finds it again for its connection's fd.
int WaylandFd(wl_display* display) {
  void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) {
    return -1;
  }
  using GetFd = int (*)(wl_display*);
  auto getFd = reinterpret_cast<GetFd>(dlsym(library, "wl_display_get_fd"));
  const int fd = getFd != nullptr ? getFd(display) : -1;
  dlclose(library);
  return fd;
}

// A GL that is a rasterizer on the CPU (Mesa's llvmpipe, softpipe: no GPU, as in a virtual
// machine or under Xvfb) spends several threads on every frame; SDL's software renderer draws the
// same picture on one thread at a fraction of the cost.
bool RendersOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 ||
      std::string_view(info.name).find("opengl") == std::string_view::npos) {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
  if (name == nullptr) {
    return false;
  }
  const std::string_view shown(reinterpret_cast<const char*>(name));
  return shown.find("llvmpipe") != std::string_view::npos ||
         shown.find("softpipe") != std::string_view::npos ||
         shown.find("swrast") != std::string_view::npos;
}

// The renderer SDL picks, unless that is a GL on the CPU; a renderer asked for in
// SDL_RENDER_DRIVER is taken as it is.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr || SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr ||
      !RendersOnTheCpu(renderer)) {
    return renderer;
  }
  SDL_DestroyRenderer(renderer);
  // The window's own framebuffer, not one more GL texture under the software renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Texture* CreatePicture(SDL_Renderer* renderer) {
  return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                           raster::kImageWidth, raster::kImageHeight);
}

}  // namespace

SdlWindow::SdlWindow() {
  const raster::PictureRect size = StartingSize();
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    throw SdlError("cannot open a window");
  }
  WatchForLostDisplay(window_, &lost_);
  renderer_ = CreateRenderer(window_);
  if (renderer_ == nullptr) {
    SDL_DestroyWindow(window_);
    throw SdlError("cannot draw in the window");
  }
  // Nearest-pixel scaling keeps the font's pixels sharp, as a monitor shows a text screen.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  texture_ = CreatePicture(renderer_);
  if (texture_ == nullptr) {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    throw SdlError("cannot make the window's picture");
  }
}

SdlWindow::~SdlWindow() {
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void SdlWindow::RenewPicture() {
  SDL_DestroyTexture(texture_);
  texture_ = CreatePicture(renderer_);
}

void SdlWindow::Upload(std::span<const std::uint8_t> rgba, int first, int end) {
  const int pitch = raster::kImageWidth * 4;
  const SDL_Rect rows{0, first, raster::kImageWidth, end - first};
  SDL_UpdateTexture(texture_, &rows, rgba.data() + static_cast<std::size_t>(first) * pitch, pitch);
}

void SdlWindow::Present() {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const raster::PictureRect place = raster::FitPicture(width, height);
  const SDL_Rect target{place.x, place.y, place.width, place.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, title.c_str());
}

int SdlWindow::ConnectionFd() const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE) {
    return -1;
  }
  switch (info.subsystem) {
    case SDL_SYSWM_X11:
      return ConnectionNumber(info.info.x11.display);
    case SDL_SYSWM_WAYLAND:
      return WaylandFd(info.info.wl.display);
    default:
      return -1;
  }
}

}  // namespace duo
