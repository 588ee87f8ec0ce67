#include "web/web_display.h"

#include <algorithm>
#include <string>

#include "play/deal_log.h"
#include "raster/raster.h"
#include "terminal/glyphs.h"
#include "web/page.h"

namespace duo::web {

namespace {

void AppendUtf8(std::string& text, char32_t c) {
  if (c < 0x80) {
    text.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (c >> 6)));
    text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xE0 | (c >> 12)));
    text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

WebDisplay::WebDisplay()
    : rgba_(static_cast<std::size_t>(raster::kImageWidth) * raster::kImageHeight * 4) {}

void WebDisplay::Show(const Screen& screen) {
  if (!drawn_) {
    shown_ = screen;
    raster::RenderScreen(shown_, lit_, rgba_);
    top_ = left_ = 1;
    bottom_ = kScreenRows;
    right_ = kScreenColumns;
    for (int row = 1; row <= kScreenRows; ++row) {
      MirrorRow(row);
    }
    drawn_ = true;
    Present();
    return;
  }
  const Screen before = shown_;
  shown_ = screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    bool rowChanged = false;
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (!(screen.At(row, column) == before.At(row, column))) {
        DrawCell(row, column);
        rowChanged = true;
      }
    }
    if (rowChanged) {
      MirrorRow(row);
    }
  }
  bool cursorMoved = screen.cursorVisible != before.cursorVisible ||
                     screen.cursorRow != before.cursorRow ||
                     screen.cursorColumn != before.cursorColumn ||
                     screen.cursorForeground != before.cursorForeground;
  if (cursorMoved) {
    // A cursor that moves shows at once, and blinks from there.
    lit_ = true;
    DrawCursorCell(before);
    DrawCursorCell(screen);
  }
  Present();
}

void WebDisplay::ShowDealNumber(std::uint32_t deal) {
  std::string title = DealTitle(deal);
  duo_web_title(title.data(), static_cast<int>(title.size()));
}

void WebDisplay::Blink() {
  if (!drawn_ || !shown_.cursorVisible) {
    return;
  }
  lit_ = !lit_;
  DrawCursorCell(shown_);
  Present();
}

void WebDisplay::DrawCursorCell(const Screen& screen) {
  if (screen.cursorVisible) {
    raster::CellPlace place = raster::CursorCell(screen);
    DrawCell(place.row, place.column);
  }
}

void WebDisplay::DrawCell(int row, int column) {
  raster::RenderCell(shown_, row, column, lit_, rgba_);
  if (bottom_ < top_) {
    top_ = bottom_ = row;
    left_ = right_ = column;
    return;
  }
  top_ = std::min(top_, row);
  bottom_ = std::max(bottom_, row);
  left_ = std::min(left_, column);
  right_ = std::max(right_, column);
}

void WebDisplay::Present() {
  if (bottom_ < top_) {
    return;
  }
  duo_web_present(rgba_.data(), (left_ - 1) * raster::kCellWidth, (top_ - 1) * raster::kCellHeight,
                  (right_ - left_ + 1) * raster::kCellWidth,
                  (bottom_ - top_ + 1) * raster::kCellHeight);
  top_ = 0;
  bottom_ = -1;
}

void WebDisplay::MirrorRow(int row) {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) {
    AppendUtf8(text, static_cast<char32_t>(GlyphOf(shown_.At(row, column).code, true)));
  }
  // Trailing blanks say nothing to a listener.
  text.erase(text.find_last_not_of(' ') + 1);
  duo_web_mirror_row(row, text.data(), static_cast<int>(text.size()));
}

}  // namespace duo::web
