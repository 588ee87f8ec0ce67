#include "web/web_display.h"

#include <emscripten.h>

#include <algorithm>
#include <string>
#include <utility>

#include "charset/glyphs.h"
#include "play/deal_log.h"
#include "raster/raster.h"
#include "web/page.h"

namespace duo::web {

namespace {

bool SameRow(const Screen& a, const Screen& b, int row) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    if (a.At(row, column).code != b.At(row, column).code) {
      return false;
    }
  }
  return true;
}

// The columns [first, end) of the cells whose look differs between `a` and `b`; empty when none.
std::pair<int, int> ChangedColumns(const Screen& a, const Screen& b) {
  int first = kScreenColumns + 1;
  int last = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& x = a.At(row, column);
      const Cell& y = b.At(row, column);
      if (x.code != y.code || x.foreground != y.foreground || x.background != y.background) {
        first = std::min(first, column);
        last = std::max(last, column);
      }
    }
  }
  return {first, last + 1};
}

constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kGrey = 7;

// A terminal's look without colours: a cell on a coloured background in reverse video, and a
// cell whose ink is its paper stays blank.
Screen WithoutColour(Screen screen) {
  for (Cell& cell : screen.cells) {
    const bool reverse = (cell.background & 7) != 0;
    const bool blank = cell.foreground == cell.background;
    const std::uint8_t paper = reverse ? kGrey : kBlack;
    cell.background = paper;
    cell.foreground = blank ? paper : (reverse ? kBlack : kGrey);
  }
  screen.cursorForeground = kGrey;
  return screen;
}

// The display on the page, for the page's calls (a new canvas size, its tests' reads).
WebDisplay* pageDisplay = nullptr;

}  // namespace

WebDisplay::WebDisplay(bool colour) : colour_(colour) {
  pageDisplay = this;
}

WebDisplay::~WebDisplay() {
  pageDisplay = nullptr;
}

void WebDisplay::Resize(int width, int height) {
  if (scaled_ && scaled_->Width() == width && scaled_->Height() == height) {
    return;
  }
  scaled_.emplace(width, height);
  if (drawn_) {
    Present({0, 0, raster::kImageWidth, raster::kImageHeight});
  }
}

void WebDisplay::Present(const raster::PixelRect& changed) {
  if (!scaled_) {
    scaled_.emplace(duo_web_canvas_width(), duo_web_canvas_height());
  }
  const raster::PixelRect done = scaled_->Update(canvas_.Pixels(), changed);
  if (done.Empty()) {
    return;
  }
  // 0xFFRRGGBB to the bytes R, G, B, A of the page's image data.
  const std::size_t size =
      static_cast<std::size_t>(done.width) * static_cast<std::size_t>(done.height);
  if (size > rgbaSize_) {
    rgba_.reset(new std::uint32_t[size]);
    rgbaSize_ = size;
  }
  const std::span<const std::uint32_t> pixels = scaled_->Pixels();
  std::uint32_t* out = rgba_.get();
  for (int y = done.y; y < done.y + done.height; ++y) {
    const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * scaled_->Width();
    for (int x = done.x; x < done.x + done.width; ++x) {
      const std::uint32_t p = row[x];
      *out++ = 0xFF000000U | ((p & 0xFFU) << 16) | (p & 0xFF00U) | ((p >> 16) & 0xFFU);
    }
  }
  duo_web_present(reinterpret_cast<const std::uint8_t*>(rgba_.get()), done.x, done.y, done.width,
                  done.height);
}

void WebDisplay::Show(const Screen& screen) {
  const Screen before = shown_;
  shown_ = colour_ ? screen : WithoutColour(screen);
  for (int row = 1; row <= kScreenRows; ++row) {
    if (!drawn_ || !SameRow(before, shown_, row)) {
      SendRow(row);
    }
  }
  Draw(before);
  const raster::CellPlace cursor = raster::CursorCell(shown_);
  duo_web_screen_shown(shown_.cursorVisible ? 1 : 0, cursor.row, cursor.column,
                       static_cast<int>(raster::PaletteRgb(shown_.cursorForeground & 15)));
}

void WebDisplay::Bell() {
  duo_web_bell();
}

void WebDisplay::ShowDealNumber(std::uint32_t deal) {
  std::string title = DealTitle(deal);
  duo_web_title(title.data(), static_cast<int>(title.size()));
}

void WebDisplay::Draw(const Screen& before) {
  // The page's canvas starts as the blank screen's black, as the Canvas does: the first picture
  // too is put only where it differs from that.
  const raster::Canvas::Rows rows = canvas_.Draw(shown_, false);
  const auto [first, end] = ChangedColumns(before, shown_);
  drawn_ = true;
  if (!rows.Empty() && first < end) {
    // Only the band of changed cells goes to the page: a key's echo is a cell or two.
    const int left = (first - 1) * raster::kCellWidth;
    Present({left, rows.first, (end - first) * raster::kCellWidth, rows.end - rows.first});
  }
}

void WebDisplay::SendRow(int row) {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) {
    AppendUtf8(text, static_cast<char32_t>(GlyphOf(shown_.At(row, column).code, true)));
  }
  // Trailing blanks say nothing to a listener.
  text.erase(text.find_last_not_of(' ') + 1);
  duo_web_screen_row(row, text.data(), static_cast<int>(text.size()));
}

}  // namespace duo::web

extern "C" EMSCRIPTEN_KEEPALIVE void duo_web_resize_picture(int width, int height) {
  if (duo::web::pageDisplay != nullptr) {
    duo::web::pageDisplay->Resize(width, height);
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* duo_web_picture_source() {
  return duo::web::pageDisplay != nullptr ? duo::web::pageDisplay->Source() : nullptr;
}
