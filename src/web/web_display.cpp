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
// The view the page asked for, which may come before the display.
bool pageUpright = false;

}  // namespace

WebDisplay::WebDisplay(bool colour) : colour_(colour), upright_(pageUpright) {
  pageDisplay = this;
}

WebDisplay::~WebDisplay() {
  pageDisplay = nullptr;
}

void WebDisplay::Resize(int width, int height) {
  if (scaled_ && scaled_->Width() == width && scaled_->Height() == height) {
    return;
  }
  Size(width, height);
  // Upright, the new size's layout has put the whole picture already.
  if (drawn_ && !upright_) {
    Present({0, 0, raster::kImageWidth, raster::kImageHeight});
  }
}

void WebDisplay::SetUpright(bool upright) {
  if (upright == upright_) {
    return;
  }
  upright_ = upright;
  if (scaled_) {
    Size(scaled_->Width(), scaled_->Height());
  }
  if (drawn_ && !upright_) {
    Present({0, 0, raster::kImageWidth, raster::kImageHeight});
  }
}

void WebDisplay::Size(int width, int height) {
  scaled_.emplace(width, height, raster::PixelOrder::kRgbaBytes);
  if (upright_) {
    LayOutUpright();
  }
}

void WebDisplay::LayOutUpright() {
  const int width = scaled_->Width();
  uprightTable_ = ShowsTable(shown_);
  bands_.clear();
  bandSources_.clear();
  bandTops_.clear();
  if (uprightTable_) {
    const UprightPlaces places = PlaceUpright(width);
    for (std::size_t band = 0; band < kUprightBands; ++band) {
      bandSources_.push_back(UprightBands()[band]);
      bandTops_.push_back(places.top[band]);
      bands_.emplace_back(width, places.height[band], raster::PixelOrder::kRgbaBytes,
                          UprightBands()[band]);
    }
  } else {
    // Any other screen whole, at the top.
    bandSources_.push_back({0, 0, raster::kImageWidth, raster::kImageHeight});
    bandTops_.push_back(0);
    bands_.emplace_back(width, width * raster::kImageHeight / raster::kImageWidth,
                        raster::PixelOrder::kRgbaBytes, bandSources_.back());
  }
  // The whole picture anew, from black (what stood between the bands of the last layout goes
  // too): only the grid's parts that are not blank are scaled and put, as a first picture is.
  const Screen grid = uprightTable_ ? ArrangeUpright(shown_) : shown_;
  if (!uprightCanvas_) {
    uprightCanvas_.emplace();
  }
  uprightCanvas_->Draw(grid, false);
  duo_web_clear_picture();
  for (const raster::PixelRect& run : ChangedRuns(Screen{}, grid)) {
    PresentUpright(run);
  }
}

void WebDisplay::PresentUpright(const raster::PixelRect& changed) {
  for (std::size_t band = 0; band < bands_.size(); ++band) {
    const raster::PixelRect done = bands_[band].Update(uprightCanvas_->Pixels(), changed);
    if (!done.Empty()) {
      duo_web_present(reinterpret_cast<const std::uint8_t*>(bands_[band].Pixels().data()),
                      bands_[band].Width(), bands_[band].Height(), bandTops_[band], done.x, done.y,
                      done.width, done.height);
    }
  }
}

int WebDisplay::BandAt(int y) const {
  for (std::size_t band = 0; band < bands_.size(); ++band) {
    if (y >= bandTops_[band] && y < bandTops_[band] + bands_[band].Height()) {
      return static_cast<int>(band);
    }
  }
  return -1;
}

raster::CellPlace WebDisplay::CellAt(int x, int y) const {
  if (!scaled_ || x < 0 || y < 0 || x >= scaled_->Width() || y >= scaled_->Height()) {
    return {0, 0};
  }
  if (!upright_) {
    return {y * kScreenRows / scaled_->Height() + 1, x * kScreenColumns / scaled_->Width() + 1};
  }
  const int band = BandAt(y);
  if (band < 0) {
    return {0, 0};
  }
  const auto at = static_cast<std::size_t>(band);
  const raster::PixelRect& source = bandSources_[at];
  const int sourceX = source.x + x * source.width / bands_[at].Width();
  const int sourceY = source.y + (y - bandTops_[at]) * source.height / bands_[at].Height();
  const raster::CellPlace grid{sourceY / raster::kCellHeight + 1, sourceX / raster::kCellWidth + 1};
  return uprightTable_ ? ScreenCellOfGrid(grid.row, grid.column) : grid;
}

raster::PixelRect WebDisplay::CellBox(int row, int column) const {
  if (!upright_ || !scaled_) {
    return {};
  }
  const raster::CellPlace grid =
      uprightTable_ ? GridCellOfScreen(row, column) : raster::CellPlace{row, column};
  const int x = (grid.column - 1) * raster::kCellWidth;
  const int y = (grid.row - 1) * raster::kCellHeight;
  for (std::size_t band = 0; band < bands_.size() && grid.row != 0; ++band) {
    const raster::PixelRect& source = bandSources_[band];
    if (x >= source.x && x < source.x + source.width && y >= source.y &&
        y < source.y + source.height) {
      const int across = bands_[band].Width();
      const int down = bands_[band].Height();
      const int left = (x - source.x) * across / source.width;
      const int top = (y - source.y) * down / source.height;
      return {left, bandTops_[band] + top,
              (x - source.x + raster::kCellWidth) * across / source.width - left,
              (y - source.y + raster::kCellHeight) * down / source.height - top};
    }
  }
  return {};
}

void WebDisplay::Present(const raster::PixelRect& changed) {
  if (!scaled_) {
    Size(duo_web_canvas_width(), duo_web_canvas_height());
  }
  if (upright_) {
    // The grid draws the screen again whole when the table comes or goes.
    if (ShowsTable(shown_) != uprightTable_) {
      LayOutUpright();
    } else if (changed == raster::PixelRect{0, 0, raster::kImageWidth, raster::kImageHeight}) {
      PresentUpright(changed);
    }
    return;
  }
  const raster::PixelRect done = scaled_->Update(canvas_.Pixels(), changed);
  if (!done.Empty()) {
    duo_web_present(reinterpret_cast<const std::uint8_t*>(scaled_->Pixels().data()),
                    scaled_->Width(), scaled_->Height(), 0, done.x, done.y, done.width,
                    done.height);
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
  if (upright_) {
    if (!scaled_) {
      Size(duo_web_canvas_width(), duo_web_canvas_height());
    }
    if (ShowsTable(shown_) != uprightTable_) {
      LayOutUpright();
      return;
    }
    const raster::Canvas::Rows rows =
        uprightCanvas_->Draw(uprightTable_ ? ArrangeUpright(shown_) : shown_, false);
    if (!rows.Empty()) {
      PresentUpright({rows.left, rows.first, rows.right - rows.left, rows.end - rows.first});
    }
    return;
  }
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

extern "C" EMSCRIPTEN_KEEPALIVE void duo_web_set_upright(int upright) {
  duo::web::pageUpright = upright != 0;
  if (duo::web::pageDisplay != nullptr) {
    duo::web::pageDisplay->SetUpright(upright != 0);
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE int duo_web_upright_height(int width) {
  return duo::web::PlaceUpright(width).total;
}

// Row * 256 + column of the screen cell under canvas pixel (x, y); 0 for none.
extern "C" EMSCRIPTEN_KEEPALIVE int duo_web_screen_cell_at(int x, int y) {
  if (duo::web::pageDisplay == nullptr) {
    return 0;
  }
  const duo::raster::CellPlace cell = duo::web::pageDisplay->CellAt(x, y);
  return cell.row == 0 ? 0 : cell.row * 256 + cell.column;
}

// The canvas pixels (x, y, width, height) showing screen cell (row, column) in the upright view,
// or null.
extern "C" EMSCRIPTEN_KEEPALIVE const int* duo_web_cell_box(int row, int column) {
  static int box[4];
  if (duo::web::pageDisplay == nullptr) {
    return nullptr;
  }
  const duo::raster::PixelRect rect = duo::web::pageDisplay->CellBox(row, column);
  if (rect.Empty()) {
    return nullptr;
  }
  box[0] = rect.x;
  box[1] = rect.y;
  box[2] = rect.width;
  box[3] = rect.height;
  return box;
}
