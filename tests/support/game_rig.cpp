/*
 * Sets up a game on fakes and offers helpers to fix its deck, run a step until the keys give out,
 * and inspect tones and screen areas.
 */
#include "support/game_rig.h"

#include <algorithm>
#include <string_view>

#include "cards/rank_names.h"

namespace duo::test {

GameRig::GameRig() {
  // The speaker is a member declared before the console, so it is built first and gets its pointer
  // here; Bell() and Stop() dereference it.
  speaker.console = &console;
  cards::LoadRankNames(game.values.rankNames, game.values.rankListPosition);
}

void GameRig::ArrangeDeck(const std::vector<int>& top) {
  // With a top of {5, 1} the deck becomes 5, 1, 2, 3, 4, 6 and so on; repeated cards in top would
  // push others off the end.
  std::vector<int> order = top;
  for (int card = 1; card <= cards::kDeckSize; ++card) {
    if (std::find(top.begin(), top.end(), card) == top.end()) {
      order.push_back(card);
    }
  }
  for (int position = 1; position <= cards::kDeckSize; ++position) {
    game.values.deck.At(position) = static_cast<std::int16_t>(order[position - 1]);
  }
}

bool GameRig::RunUntilInputEnds(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const SessionEnd&) {
    return false;
  }
}

std::vector<int> GameRig::ToneFrequencies() const {
  std::vector<int> frequencies;
  for (const Tone& tone : speaker.tones) {
    frequencies.push_back(tone.frequency);
  }
  return frequencies;
}

int CardOf(int rank, char suit) {
  constexpr std::string_view kSuits = "HDCS";
  // The suit's place in the string counts whole suits of 13: the ace of 'C' is 2 * 13 + 1 = 27.
  return static_cast<int>(kSuits.find(suit)) * 13 + rank;
}

bool AreaIs(const Screen& screen, int top, int left, int bottom, int right, Cell cell) {
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      if (!(screen.At(row, column) == cell)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace duo::test
