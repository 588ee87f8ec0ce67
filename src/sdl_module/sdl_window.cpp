#include "sdl_module/sdl_window.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "raster/placement.h"
#include "raster/raster.h"
#include "sdl_module/x11_link.h"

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

// The kernel's drivers of a render node that draw on the CPU themselves.
bool IsSoftwareDrmDriver(std::string_view driver) {
  return driver == "vgem" || driver == "vkms";
}

// Whether a GPU may be there to draw with: a DRM render node of a driver that is not a software
// one (or of one not known), or NVIDIA's own device, and GL not told to render in software.
// Where there is none, a GL renderer could only be Mesa's on the CPU: creating it just to drop
// it would load libGL and LLVM, compile shaders and leave its threads running.
bool MayHaveGpu() {
  const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (software != nullptr && *software != '\0' && std::string_view(software) != "0") {
    return false;
  }
  std::error_code error;
  for (const auto& node : std::filesystem::directory_iterator("/dev/dri", error)) {
    const std::string name = node.path().filename().string();
    if (!name.starts_with("renderD")) {
      continue;
    }
    std::error_code noLink;
    const auto driver =
        std::filesystem::read_symlink("/sys/class/drm/" + name + "/device/driver", noLink);
    if (noLink || !IsSoftwareDrmDriver(driver.filename().string())) {
      return true;
    }
  }
  return std::filesystem::exists("/dev/nvidiactl", error);
}

// A renderer on a GPU, or none where the only one would draw on the CPU (asked for by name
// with SDL_RENDER_DRIVER=software, no GPU to be seen, or a GL on the CPU after all): the
// window's surface is drawn on then, which takes only the changed pixels to the window system.
// Another renderer asked for by name is taken as it is.
SDL_Renderer* GpuRenderer(SDL_Window* window) {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (asked != nullptr && *asked == '\0') {
    asked = nullptr;  // set to nothing: none asked for
  }
  if (asked != nullptr && std::string_view(asked) == "software") {
    return nullptr;
  }
  if (asked == nullptr && !MayHaveGpu()) {
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  SDL_RendererInfo info{};
  if (renderer == nullptr || asked != nullptr) {
    return renderer;
  }
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
      RendersOnTheCpu(renderer)) {
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  return renderer;
}

// The window's own surface, where it is drawn on: on X11 a shared-memory image, not one more GL
// texture.
void PreferSharedImage() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::string_view(driver) == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
}

// Where `rect` of a held picture smaller than `place` lands in the window, rounded outwards.
SDL_Rect Enlarged(const raster::PixelRect& rect, int heldWidth, int heldHeight,
                  const raster::PictureRect& place) {
  const auto scale = [](int at, int to, int from, bool up) {
    const long long product = static_cast<long long>(at) * to;
    return static_cast<int>(up ? (product + from - 1) / from : product / from);
  };
  const int left = scale(rect.x, place.width, heldWidth, false);
  const int top = scale(rect.y, place.height, heldHeight, false);
  const int right = scale(rect.x + rect.width, place.width, heldWidth, true);
  const int bottom = scale(rect.y + rect.height, place.height, heldHeight, true);
  return {place.x + left, place.y + top, right - left, bottom - top};
}

SDL_Rect Offset(const raster::PixelRect& rect, const raster::PictureRect& place) {
  return {place.x + rect.x, place.y + rect.y, rect.width, rect.height};
}

// Whether a window of width x height device pixels shows the picture enlarged from its held size.
bool PastHeldSize(int width, int height) {
  const raster::PictureRect place = raster::FitPicture(width, height);
  return !(raster::HeldPicture(place) == place);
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
  WatchForXErrors(window_);
  renderer_ = GpuRenderer(window_);
  if (renderer_ == nullptr && !CanDraw()) {
    SDL_DestroyWindow(window_);
    throw SdlError("cannot draw in the window");
  }
}

SdlWindow::~SdlWindow() {
  if (texture_ != nullptr) {
    SDL_DestroyTexture(texture_);
  }
  if (renderer_ != nullptr) {
    SDL_DestroyRenderer(renderer_);
  }
  SDL_DestroyWindow(window_);
}

// Whether there is a way to draw in the window without a renderer; the window's surface is not
// made where it would be larger than 4K and the picture can go in bands.
bool SdlWindow::CanDraw() {
  PreferSharedImage();
  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  return (PastHeldSize(width, height) && Bands() != nullptr) ||
         SDL_GetWindowSurface(window_) != nullptr;
}

// Asked the first time the window is past the 4K size, which most windows never are.
X11Bands* SdlWindow::Bands() {
  if (!bandsAsked_) {
    bandsAsked_ = true;
    bands_ = X11Bands::For(window_);
  }
  return bands_.get();
}

// Learns the window's size in device pixels; true where the picture goes to it in bands. Past
// the 4K size the size is learnt without the window's surface, which asking for would make as
// large as the window.
bool SdlWindow::MeasureWindow() {
  if (renderer_ != nullptr) {
    SDL_GetRendererOutputSize(renderer_, &windowWidth_, &windowHeight_);
    return false;
  }
  SDL_GetWindowSizeInPixels(window_, &windowWidth_, &windowHeight_);
  if (PastHeldSize(windowWidth_, windowHeight_) && Bands() != nullptr) {
    return true;
  }
  const SDL_Surface* surface = SDL_GetWindowSurface(window_);
  windowWidth_ = surface != nullptr ? surface->w : 0;
  windowHeight_ = surface != nullptr ? surface->h : 0;
  return false;
}

// The picture's place and size for the window's present size in device pixels; true when they
// are new, and the picture must be scaled and shown whole.
bool SdlWindow::Place() {
  const bool banded = MeasureWindow();
  const raster::PictureRect place = raster::FitPicture(windowWidth_, windowHeight_);
  if (picture_ && place == place_ && banded == enlargement_.has_value()) {
    return false;
  }
  place_ = place;
  const raster::PictureRect held = raster::HeldPicture(place);
  picture_.emplace(held.width, held.height);
  if (banded) {
    enlargement_.emplace(held.width, held.height, place.width, place.height);
  } else {
    enlargement_.reset();
  }
  if (renderer_ != nullptr) {
    if (texture_ != nullptr) {
      SDL_DestroyTexture(texture_);
    }
    // Shown pixel for pixel up to a 4K screen's size: the texture is the scaled picture itself.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 held.width, held.height);
    if (texture_ != nullptr && !(held == place)) {
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    }
  }
  return true;
}

void SdlWindow::Show(std::span<const std::uint8_t> rgba, raster::PixelRect changed, bool whole) {
  if (Place()) {
    changed = {0, 0, raster::kImageWidth, raster::kImageHeight};
    whole = true;
  }
  const raster::PixelRect done = picture_->Update(rgba, changed);
  if (renderer_ != nullptr) {
    PutOnRenderer(done, whole);
  } else if (enlargement_) {
    if (!done.Empty() || whole) {
      bands_->Show(picture_->Pixels(), *enlargement_, place_, done, whole, windowWidth_,
                   windowHeight_);
    }
  } else {
    PutOnSurface(done, whole);
  }
}

void SdlWindow::PutOnRenderer(const raster::PixelRect& done, bool whole) {
  if (texture_ == nullptr || (done.Empty() && !whole)) {
    return;
  }
  if (!done.Empty()) {
    const SDL_Rect rect{done.x, done.y, done.width, done.height};
    const std::uint32_t* from =
        picture_->Pixels().data() + static_cast<std::size_t>(done.y) * picture_->Width() + done.x;
    SDL_UpdateTexture(texture_, &rect, from, picture_->Width() * 4);
  }
  const SDL_Rect target{place_.x, place_.y, place_.width, place_.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::PutOnSurface(const raster::PixelRect& done, bool whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || (done.Empty() && !whole)) {
    return;
  }
  // The surface keeps nothing of its own that can be relied on (it is made anew on a resize):
  // shown whole, it gets the whole picture.
  const raster::PixelRect put =
      whole ? raster::PixelRect{0, 0, picture_->Width(), picture_->Height()} : done;
  if (whole) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  if (!put.Empty() && (picture_->Width() != place_.width || picture_->Height() != place_.height)) {
    PutEnlarged(surface, put, whole);
  } else if (!put.Empty()) {
    const SDL_Rect to = Offset(put, place_);
    const std::uint32_t* from =
        picture_->Pixels().data() + static_cast<std::size_t>(put.y) * picture_->Width() + put.x;
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(to.y) * surface->pitch +
                   static_cast<std::ptrdiff_t>(to.x) * surface->format->BytesPerPixel;
    SDL_ConvertPixels(put.width, put.height, SDL_PIXELFORMAT_ARGB8888, from, picture_->Width() * 4,
                      surface->format->format, pixels, surface->pitch);
    if (!whole) {
      SDL_UpdateWindowSurfaceRects(window_, &to, 1);
    }
  }
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  }
}

// A held picture smaller than its place, enlarged by SDL's blit as it goes on the surface.
void SdlWindow::PutEnlarged(SDL_Surface* surface, const raster::PixelRect& put, bool whole) {
  const int width = picture_->Width();
  const int height = picture_->Height();
  // SDL only reads the pixels of a surface made on them.
  auto* pixels = const_cast<std::uint32_t*>(picture_->Pixels().data());
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
  if (from == nullptr) {
    return;
  }
  SDL_Rect source{put.x, put.y, put.width, put.height};
  SDL_Rect to = Enlarged(put, width, height, place_);
  const SDL_Rect shown = to;
  SDL_BlitScaled(from, &source, surface, &to);
  SDL_FreeSurface(from);
  if (!whole) {
    SDL_UpdateWindowSurfaceRects(window_, &shown, 1);
  }
}

void SdlWindow::ToggleFullScreen() {
  if (windowed_) {
    PlaceWindow(window_, *windowed_);
    windowed_.reset();
    return;
  }
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_Rect screen{};
  if (!full && WithoutWindowManager(window_) &&
      SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) == 0) {
    SDL_Rect now{};
    SDL_GetWindowPosition(window_, &now.x, &now.y);
    SDL_GetWindowSize(window_, &now.w, &now.h);
    windowed_ = now;
    PlaceWindow(window_, screen);
    return;
  }
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, title.c_str());
}

void SdlWindow::LeaveThread() {
  if (renderer_ != nullptr && SDL_GL_GetCurrentContext() != nullptr) {
    SDL_GL_MakeCurrent(window_, nullptr);
  }
}

bool SdlWindow::Lost() const {
  return lost_ || XErrorThatEnded().has_value();
}

std::string SdlWindow::LossReason() const {
  return lost_ ? "lost the connection to the display" : XErrorThatEnded().value_or("");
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
