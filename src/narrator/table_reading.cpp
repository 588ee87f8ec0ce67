/*
 * Reads the table back from the character codes in the screen's cells, keeping no state between
 * calls. ShowsTable checks the row of place numbers, and CardsOn uses the same row to find its
 * way: from each number it looks up for a face and turns the rank and suit codes there into words.
 * Callers should ask ShowsTable first, since CardsOn takes any digit from 1 to 8 in that row for a
 * place.
 */
#include "narrator/table_reading.h"

#include <string_view>

#include "charset/glyphs.h"
#include "table/banner.h"
#include "table/card_face.h"

namespace duo::narrator {
namespace {

// Where the table screen puts its parts (table/): a face's rank in its top row and its suit in
// its middle row, the place numbers under the faces, the banner under the credit line.
constexpr int kTopCardRow = kCardTopRow;
constexpr int kMiddleCardRow = kCardTopRow + kCardHeight / 2;
constexpr int kBottomCardRow = kCardTopRow + kCardHeight - 1;
constexpr int kPlacesRow = kPlaceNumberRow;
constexpr int kFirstBannerRow = kCreditRow;
// The range takes in both ends: the credit row itself and kBannerRows rows under it.
constexpr int kLastBannerRow = kCreditRow + kBannerRows;
constexpr std::uint8_t kLeftEdge = 221;

// An empty name means the code is no rank, which CardAbove takes as no card; SuitName does the
// same.
std::string_view RankName(std::uint8_t code) {
  switch (code) {
    case 'A':
      return "ace";
    case '2':
      return "two";
    case '3':
      return "three";
    case '4':
      return "four";
    case '5':
      return "five";
    case '6':
      return "six";
    case '7':
      return "seven";
    case '8':
      return "eight";
    case '9':
      return "nine";
    case 'T':
      return "ten";
    default:
      return {};
  }
}

std::string_view SuitName(std::uint8_t code) {
  switch (code) {
    case 3:
      return "hearts";
    case 4:
      return "diamonds";
    case 5:
      return "clubs";
    case 6:
      return "spades";
    default:
      return {};
  }
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    return {};
  }
  // With two blanks before "ab" and one after, first is 2 and the last is 3, so 3 - 2 + 1 keeps
  // two characters.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The face whose left edge stands two or three columns left of the place number.
std::string CardAbove(const Screen& screen, int numberColumn) {
  // For a number in column 10 the edge is tried at column 7, then at 8. The check below keeps the
  // cells read, up to left + 3, within the screen's width.
  for (int left = numberColumn - 3; left <= numberColumn - 2; ++left) {
    if (left < 1 || left + 3 > kScreenColumns) {
      continue;
    }
    const auto rank = RankName(screen.At(kTopCardRow, left + 1).code);
    const auto suit = SuitName(screen.At(kMiddleCardRow, left + 3).code);
    // Edge, rank and suit must all be there, so a half-drawn face or other text gives no card.
    if (screen.At(kTopCardRow, left).code == kLeftEdge && !rank.empty() && !suit.empty()) {
      return std::string(rank) + " of " + std::string(suit);
    }
  }
  return {};
}

}  // namespace

bool ShowsTable(const Screen& screen) {
  std::string expected;
  for (int place = 1; place <= kPlaces; ++place) {
    expected += std::to_string(place) + " ";
  }
  std::string numbers;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const std::uint8_t code = screen.At(kPlacesRow, column).code;
    // Blanks are skipped and one is put after each character, so the spacing of the numbers does
    // not matter, but their order and any extra character do.
    if (code != ' ') {
      numbers += static_cast<char>(code);
      numbers += ' ';
    }
  }
  return numbers == expected && screen.At(kPlacesRow, 1).code == ' ';
}

bool IsArtRow(int row) {
  return (row >= kTopCardRow && row <= kBottomCardRow) || row == kPlacesRow ||
         (row >= kFirstBannerRow && row <= kLastBannerRow);
}

Cards CardsOn(const Screen& screen) {
  Cards cards;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const std::uint8_t code = screen.At(kPlacesRow, column).code;
    if (code >= '1' && code <= '8') {
      cards[static_cast<std::size_t>(code - '1')] = CardAbove(screen, column);
    }
  }
  return cards;
}

std::optional<int> CardsLeft(const Screen& screen) {
  std::optional<int> count;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const std::uint8_t code = screen.At(kCountRow, column).code;
    if (code >= '0' && code <= '9') {
      // Digits build up from the left: "36" gives 3, then 3 * 10 + 6. The first other character
      // after them ends the number, so a later one on the row cannot join it.
      count = count.value_or(0) * 10 + (code - '0');
    } else if (count) {
      break;
    }
  }
  return count;
}

std::string RowText(const Screen& screen, int row, int columns) {
  std::string text;
  for (int column = 1; column <= columns && column <= kScreenColumns; ++column) {
    AppendUtf8(text, static_cast<char32_t>(GlyphOf(screen.At(row, column).code, true)));
  }
  return Trimmed(text);
}

}  // namespace duo::narrator
