#include "web/web_display.h"

#include <string>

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

}  // namespace

void WebDisplay::Show(const Screen& screen) {
  const Screen before = shown_;
  shown_ = screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (!drawn_ || !SameRow(before, screen, row)) {
      MirrorRow(row);
    }
  }
  if (screen.cursorVisible != before.cursorVisible || screen.cursorRow != before.cursorRow ||
      screen.cursorColumn != before.cursorColumn) {
    lit_ = true;  // a cursor that moves shows at once, and blinks from there
  }
  Draw();
}

void WebDisplay::ShowDealNumber(std::uint32_t deal) {
  std::string title = DealTitle(deal);
  duo_web_title(title.data(), static_cast<int>(title.size()));
}

void WebDisplay::Blink() {
  if (drawn_ && shown_.cursorVisible) {
    lit_ = !lit_;
    Draw();
  }
}

void WebDisplay::Draw() {
  raster::Canvas::Rows rows = canvas_.Draw(shown_, lit_);
  if (!drawn_) {
    rows = {0, raster::kImageHeight};  // the page's canvas holds nothing yet
    drawn_ = true;
  }
  if (!rows.Empty()) {
    duo_web_present(canvas_.Pixels().data(), 0, rows.first, raster::kImageWidth,
                    rows.end - rows.first);
  }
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
