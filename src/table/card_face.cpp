/*
 * Draws a card face on the console and blanks a pair of them again. A face is laid down as a blank
 * block first, and the suit and ranks are then printed over it, so that order must stay.
 */
#include "table/card_face.h"

#include <string>

namespace duo {
namespace {

constexpr char kLeftEdge = '\xDD';
constexpr char kRightEdge = '\xDE';
constexpr int kPairBandWidth = 18;

}  // namespace

void DrawCard(Console& console, int top, int left, std::string_view rank, int suit, int ink) {
  console.SetColour(1, 7);
  for (int row = top; row < top + kCardHeight; ++row) {
    console.MoveCursor(row, left);
    console.PrintText(std::string(1, kLeftEdge), EndLine::No);
    console.PrintBlanks(kCardWidth - 2);
    console.PrintText(std::string(1, kRightEdge), EndLine::Yes);
  }
  console.SetColour(ink, 7);
  // The centre of the 5 by 7 face.
  console.MoveCursor(top + 2, left + 3);
  console.PrintText(std::string(1, static_cast<char>(suit)), EndLine::Yes);
  console.MoveCursor(top, left + 1);
  console.PrintText(rank, EndLine::Yes);
  // Only one column is left before the right edge, so a longer rank would overwrite it.
  console.MoveCursor(top + 4, left + 5);
  console.PrintText(rank, EndLine::Yes);
  console.PlayTone(kClickFrequency, kClickTicks);
}

void ErasePair(Console& console, int left) {
  console.SetColour(0, 0);
  // The rows are fixed, so only faces drawn with their top at kCardTopRow are fully erased.
  for (int row = kCardTopRow; row < kCardTopRow + kCardHeight; ++row) {
    console.MoveCursor(row, left);
    console.PrintBlanks(kPairBandWidth);
  }
}

}  // namespace duo
