#include "web/web_display.h"

#include <emscripten.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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

// The columns [first, end) of row `row`'s cells whose look differs between `a` and `b`; empty
// when none.
std::pair<int, int> ChangedColumns(const Screen& a, const Screen& b, int row) {
  int first = kScreenColumns + 1;
  int last = 0;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const Cell& x = a.At(row, column);
    const Cell& y = b.At(row, column);
    if (x.code != y.code || x.foreground != y.foreground || x.background != y.background) {
      first = std::min(first, column);
      last = column;
    }
  }
  return {first, last + 1};
}

// The picture's parts that changed between `a` and `b`: each run of rows with a change, as the
// band of the columns that changed in it, and nothing between the runs. A key's echo is a cell or
// two; a screen of text lines with blank rows between them (the title) is scaled and put line by
// line, not as one block.
std::vector<raster::PixelRect> ChangedRuns(const Screen& a, const Screen& b) {
  std::vector<raster::PixelRect> runs;
  int runFirst = 0;
  int left = kScreenColumns + 1;
  int right = 0;
  for (int row = 1; row <= kScreenRows + 1; ++row) {
    const auto [first, end] = row <= kScreenRows ? ChangedColumns(a, b, row) : std::pair{0, 0};
    if (first < end) {
      runFirst = runFirst == 0 ? row : runFirst;
      left = std::min(left, first);
      right = std::max(right, end);
    } else if (runFirst != 0) {
      runs.push_back({(left - 1) * raster::kCellWidth, (runFirst - 1) * raster::kCellHeight,
                      (right - left) * raster::kCellWidth, (row - runFirst) * raster::kCellHeight});
      runFirst = 0;
      left = kScreenColumns + 1;
      right = 0;
    }
  }
  return runs;
}

bool Blank(const Screen& screen) {
  return std::all_of(screen.cells.begin(), screen.cells.end(),
                     [](const Cell& cell) { return cell.code == ' ' || cell.code == 0; });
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
  scaled_.emplace(width, height, raster::PixelOrder::kRgbaBytes);
  if (drawn_) {
    Present({0, 0, raster::kImageWidth, raster::kImageHeight});
  }
}

void WebDisplay::Present(const raster::PixelRect& changed) {
  if (!scaled_) {
    scaled_.emplace(duo_web_canvas_width(), duo_web_canvas_height(),
                    raster::PixelOrder::kRgbaBytes);
  }
  const raster::PixelRect done = scaled_->Update(canvas_.Pixels(), changed);
  if (!done.Empty()) {
    duo_web_present(reinterpret_cast<const std::uint8_t*>(scaled_->Pixels().data()),
                    scaled_->Width(), scaled_->Height(), done.x, done.y, done.width, done.height);
  }
}

void WebDisplay::Show(const Screen& screen) {
  Put(colour_ ? screen : WithoutColour(screen));
  if (!Blank(shown_)) {
    lastPicture_ = shown_;
  }
}

void WebDisplay::Put(const Screen& screen) {
  const Screen before = shown_;
  shown_ = screen;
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

void WebDisplay::ShowLastPicture() {
  if (!lastPicture_) {
    return;
  }
  Screen last = *lastPicture_;
  last.cursorVisible = false;
  Put(last);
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
  canvas_.Draw(shown_, false);
  drawn_ = true;
  for (const raster::PixelRect& run : ChangedRuns(before, shown_)) {
    Present(run);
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
