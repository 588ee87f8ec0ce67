#include "sdl_module/x11_bands.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <bit>
#include <cstddef>

#include "sdl_module/x11_link.h"

namespace duo {
namespace {

// Rows sent at a time: a few megabytes at the widest window X allows, and few enough requests.
constexpr int kBandRows = 32;

constexpr unsigned long kRedMask = 0xFF0000;
constexpr unsigned long kGreenMask = 0x00FF00;
constexpr unsigned long kBlueMask = 0x0000FF;
constexpr int kHostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

Display* DisplayOf(void* display) {
  return static_cast<Display*>(display);
}

}  // namespace

// Every Xlib function used, found once; the types are Xlib's own.
struct X11Bands::Xlib {
  decltype(&XGetWindowAttributes) getAttributes = nullptr;
  decltype(&XListPixmapFormats) listPixmapFormats = nullptr;
  decltype(&XFree) free = nullptr;
  decltype(&XCreateGC) createGc = nullptr;
  decltype(&XFreeGC) freeGc = nullptr;
  decltype(&XSetForeground) setForeground = nullptr;
  decltype(&XFillRectangles) fillRectangles = nullptr;
  decltype(&XInitImage) initImage = nullptr;
  decltype(&XPutImage) putImage = nullptr;
  decltype(&XFlush) flush = nullptr;

  bool Found() {
    return Find(getAttributes, "XGetWindowAttributes") &&
           Find(listPixmapFormats, "XListPixmapFormats") && Find(free, "XFree") &&
           Find(createGc, "XCreateGC") && Find(freeGc, "XFreeGC") &&
           Find(setForeground, "XSetForeground") && Find(fillRectangles, "XFillRectangles") &&
           Find(initImage, "XInitImage") && Find(putImage, "XPutImage") && Find(flush, "XFlush");
  }

 private:
  template <typename Function>
  static bool Find(Function& function, const char* name) {
    function = reinterpret_cast<Function>(XlibFunction(name));
    return function != nullptr;
  }
};

namespace {

// Whether a ZPixmap of `depth` takes 32 bits a pixel on this server.
bool ThirtyTwoBitsAPixel(X11Bands::Xlib& xlib, Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = xlib.listPixmapFormats(display, &count);
  if (formats == nullptr) {
    return false;
  }
  const bool found = std::any_of(formats, formats + count, [depth](const auto& format) {
    return format.depth == depth && format.bits_per_pixel == 32;
  });
  xlib.free(formats);
  return found;
}

// The window's depth where its pixels are the held picture's words, 0xAARRGGBB, as they lie in
// memory here; 0 where they are not.
int DepthTakingTheWords(X11Bands::Xlib& xlib, Display* display, Window window) {
  XWindowAttributes attributes{};
  if (xlib.getAttributes(display, window, &attributes) == 0 || attributes.visual == nullptr) {
    return 0;
  }
  const Visual& visual = *attributes.visual;
  // SDL takes a DirectColor visual where there is one, with a colormap of straight ramps: its
  // words mean what they mean on TrueColor, and its own surface sends the same ones.
  const bool takes =
      (visual.c_class == TrueColor || visual.c_class == DirectColor) &&
      visual.red_mask == kRedMask && visual.green_mask == kGreenMask &&
      visual.blue_mask == kBlueMask && (attributes.depth == 24 || attributes.depth == 32) &&
      ImageByteOrder(display) == kHostOrder && ThirtyTwoBitsAPixel(xlib, display, attributes.depth);
  return takes ? attributes.depth : 0;
}

}  // namespace

std::unique_ptr<X11Bands> X11Bands::For(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  auto xlib = std::make_unique<Xlib>();
  Display* display = info.info.x11.display;
  const Window x = info.info.x11.window;
  const int depth = xlib->Found() ? DepthTakingTheWords(*xlib, display, x) : 0;
  if (depth == 0) {
    return nullptr;
  }
  return std::unique_ptr<X11Bands>(new X11Bands(std::move(xlib), display, x, depth));
}

X11Bands::X11Bands(std::unique_ptr<Xlib> xlib, void* display, unsigned long window, int depth)
    : xlib_(std::move(xlib)), display_(display), window_(window), depth_(depth) {
  Display* x = DisplayOf(display_);
  GC gc = xlib_->createGc(x, window_, 0, nullptr);
  // Opaque black: on a 32-bit visual the top byte is the alpha a compositor reads.
  xlib_->setForeground(x, gc, depth_ == 32 ? 0xFF000000UL : 0UL);
  gc_ = gc;
}

X11Bands::~X11Bands() {
  if (gc_ != nullptr) {
    xlib_->freeGc(DisplayOf(display_), static_cast<GC>(gc_));
  }
}

void X11Bands::Show(std::span<const std::uint32_t> pixels, const raster::Enlargement& enlargement,
                    const raster::PictureRect& place, const raster::PixelRect& changed, bool whole,
                    int windowWidth, int windowHeight) {
  if (whole) {
    FillAround(place, windowWidth, windowHeight);
  }
  const raster::PixelRect rect =
      whole ? raster::PixelRect{0, 0, enlargement.Width(), enlargement.Height()}
            : enlargement.Reach(changed);
  if (!rect.Empty()) {
    band_.resize(static_cast<std::size_t>(rect.width) * std::min(rect.height, kBandRows));
    for (int top = rect.y; top < rect.y + rect.height; top += kBandRows) {
      const raster::PixelRect band{rect.x, top, rect.width,
                                   std::min(kBandRows, rect.y + rect.height - top)};
      enlargement.Fill(pixels, band, band_);
      PutBand(place, band);
    }
  }
  xlib_->flush(DisplayOf(display_));
}

// The black bands beside or above and below the picture; the window's background is not relied
// on (SDL's window has none to clear to).
void X11Bands::FillAround(const raster::PictureRect& place, int windowWidth, int windowHeight) {
  const auto rect = [](int x, int y, int width, int height) {
    return XRectangle{static_cast<short>(x), static_cast<short>(y),
                      static_cast<unsigned short>(width), static_cast<unsigned short>(height)};
  };
  const int below = place.y + place.height;
  const int right = place.x + place.width;
  XRectangle around[4];
  int count = 0;
  for (const XRectangle& r :
       {rect(0, 0, windowWidth, place.y), rect(0, below, windowWidth, windowHeight - below),
        rect(0, place.y, place.x, place.height),
        rect(right, place.y, windowWidth - right, place.height)}) {
    if (r.width > 0 && r.height > 0) {
      around[count++] = r;
    }
  }
  if (count > 0) {
    xlib_->fillRectangles(DisplayOf(display_), window_, static_cast<GC>(gc_), around, count);
  }
}

void X11Bands::PutBand(const raster::PictureRect& place, const raster::PixelRect& band) {
  XImage image{};
  image.width = band.width;
  image.height = band.height;
  image.format = ZPixmap;
  image.data = reinterpret_cast<char*>(band_.data());
  image.byte_order = kHostOrder;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = kHostOrder;
  image.bitmap_pad = 32;
  image.depth = depth_;
  image.bytes_per_line = band.width * 4;
  image.bits_per_pixel = 32;
  image.red_mask = kRedMask;
  image.green_mask = kGreenMask;
  image.blue_mask = kBlueMask;
  if (xlib_->initImage(&image) == 0) {
    return;
  }
  xlib_->putImage(DisplayOf(display_), window_, static_cast<GC>(gc_), &image, 0, 0,
                  place.x + band.x, place.y + band.y, static_cast<unsigned>(band.width),
                  static_cast<unsigned>(band.height));
}

}  // namespace duo
