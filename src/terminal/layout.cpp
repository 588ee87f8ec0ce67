/*
 * Works out where things go in a terminal of a given size, by plain arithmetic that keeps no
 * state. PlaceScreen decides whether the game fits, and PlaceCursor needs its result to turn
 * screen positions into terminal ones. Where the game doesn't fit, SizeNotice wraps and centres a
 * message instead.
 */
#include "terminal/layout.h"

#include <algorithm>
#include <sstream>

#include "console/screen.h"

namespace duo {
namespace {

std::string NoticeText(int rows, int columns) {
  std::ostringstream text;
  text << "DUO-DROP needs a terminal of " << kNeededColumns << " x " << kNeededRows
       << "; this one is " << columns << " x " << rows << ".";
  return text.str();
}

// Breaks at blanks where it can, inside a word only when the word alone is wider than `width`.
std::vector<std::string> Wrap(const std::string& text, int width) {
  std::vector<std::string> wrapped;
  std::istringstream words(text);
  std::string word;
  std::string line;
  while (words >> word) {
    // `width` must be at least 1, or this loop would take nothing off the word and never end;
    // SizeNotice returns early for smaller sizes. The tail stays in `word`, so later words can
    // share its line.
    while (static_cast<int>(word.size()) > width) {
      if (!line.empty()) {
        wrapped.push_back(line);
        line.clear();
      }
      wrapped.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (word.empty()) {
      continue;
    }
    if (line.empty()) {
      line = word;
    } else if (static_cast<int>(line.size() + 1 + word.size()) <= width) {
      line += ' ' + word;
    } else {
      wrapped.push_back(line);
      line = word;
    }
  }
  if (!line.empty()) {
    wrapped.push_back(line);
  }
  return wrapped;
}

}  // namespace

TerminalSize UsableSize(int terminalRows, int terminalColumns) {
  return {std::clamp(terminalRows, 0, kMostRows), std::clamp(terminalColumns, 0, kMostColumns)};
}

Placement PlaceScreen(int terminalRows, int terminalColumns) {
  if (terminalRows < kNeededRows || terminalColumns < kNeededColumns) {
    return {};
  }
  const int rows = std::min(terminalRows, kScreenRows);
  // A terminal of 30 rows and 100 columns gives 25 rows, top 2 and left 10.
  return {true, (terminalRows - rows) / 2, (terminalColumns - kScreenColumns) / 2, rows};
}

TerminalSpot PlaceCursor(const Placement& placement, int cursorRow, int cursorColumn) {
  // The placement must be one that fits: with 0 rows the bounds would cross, which std::clamp does
  // not allow.
  const int row = std::clamp(cursorRow, 1, placement.rows);
  const int column = std::clamp(cursorColumn, 1, kScreenColumns);
  return {placement.top + row - 1, placement.left + column - 1};
}

std::vector<NoticeLine> SizeNotice(int terminalRows, int terminalColumns) {
  if (terminalRows <= 0 || terminalColumns <= 0) {
    return {};
  }
  std::vector<std::string> wrapped =
      Wrap(NoticeText(terminalRows, terminalColumns), terminalColumns);
  if (static_cast<int>(wrapped.size()) > terminalRows) {
    wrapped.resize(terminalRows);
  }
  // In 10 rows of 40 columns the text wraps to 37 and 20 characters, giving top 4 and columns 1
  // and 10.
  const int top = (terminalRows - static_cast<int>(wrapped.size())) / 2;
  std::vector<NoticeLine> notice;
  for (std::size_t i = 0; i < wrapped.size(); ++i) {
    const int column = (terminalColumns - static_cast<int>(wrapped[i].size())) / 2;
    notice.push_back({top + static_cast<int>(i), column, wrapped[i]});
  }
  return notice;
}

}  // namespace duo
