#include "narrator/narrator.h"

#include "play/pair_claim.h"

namespace duo::narrator {
namespace {

std::string PlacesSaid(const std::vector<int>& places) {
  if (places.size() == 1) {
    return "place " + std::to_string(places[0]);
  }
  std::string said = "places ";
  for (std::size_t i = 0; i + 1 < places.size(); ++i) {
    said += std::to_string(places[i]) + (i + 2 < places.size() ? ", " : "");
  }
  return said + " and " + std::to_string(places.back());
}

std::string PairQuestion() {
  return std::string(kPairPrompt) + "?";
}

std::string CardSaid(const std::string& card, int place) {
  return card + ", place " + std::to_string(place);
}

bool SameRow(const Screen& a, int rowOfA, const Screen& b, int rowOfB) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    if (a.At(rowOfA, column).code != b.At(rowOfB, column).code) {
      return false;
    }
  }
  return true;
}

bool SameRow(const Screen& a, const Screen& b, int row) {
  return SameRow(a, row, b, row);
}

bool BlankRow(const Screen& screen, int row) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    if (screen.At(row, column).code != ' ') {
      return false;
    }
  }
  return true;
}

// How many rows the text area has scrolled up since `before` (0 for none), so that the lines
// still on the screen are not said again at their new rows.
int RowsScrolled(const Screen& before, const Screen& now) {
  for (int row = 1; row <= kTextRows; ++row) {
    if (!SameRow(now, before, row)) {
      for (int up = 1; up < kTextRows; ++up) {
        bool same = true;
        bool written = false;
        for (int r = 1; same && r + up <= kTextRows; ++r) {
          same = SameRow(now, r, before, r + up);
          written = written || !BlankRow(now, r);
        }
        if (same && written) {
          return up;
        }
      }
      return 0;
    }
  }
  return 0;
}

}  // namespace

void Narrator::Shown(const Screen& screen) {
  const bool table = ShowsTable(screen);
  const Cards cards = table ? CardsOn(screen) : Cards{};
  if (table) {
    SayTableChanges(cards, screen);
  }
  const bool waits = screen.cursorVisible;
  const int scrolled = shownBefore_ ? RowsScrolled(before_, screen) : 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    const int rowBefore = row <= kTextRows ? row + scrolled : row;
    const bool kept = row > kTextRows || rowBefore <= kTextRows;  // not scrolled in new
    if (shownBefore_ && kept && SameRow(screen, row, before_, rowBefore)) {
      continue;
    }
    if ((table && (IsArtRow(row) || row == kCountRow)) || (waits && row == screen.cursorRow)) {
      continue;
    }
    const std::string text = RowText(screen, row);
    if (!text.empty() && !IsOldQuestion(text)) {
      say_(text);
    }
  }
  if (waits && !lineStarted_) {
    // The question is what stands before the cursor: the rest of the row may be an older line's.
    const std::string question = RowText(screen, screen.cursorRow, screen.cursorColumn - 1);
    if (!asked_) {
      SayQuestion(question);
    }
    waiting_ = question;
  } else if (!waits) {
    waiting_.clear();
  }
  before_ = screen;
  shownBefore_ = true;
  cardsBefore_ = cards;
}

void Narrator::SayTableChanges(const Cards& cards, const Screen& screen) {
  std::vector<int> taken;
  std::vector<int> dealt;
  for (int place = 1; place <= kPlaces; ++place) {
    const std::string& was = cardsBefore_[place - 1];
    const std::string& now = cards[place - 1];
    if (!was.empty() && was != now) {
      taken.push_back(place);  // gone, or gone and another dealt in its place at once
    }
    if (!now.empty() && now != was) {
      dealt.push_back(place);
    }
  }
  if (!taken.empty()) {
    say_(PlacesSaid(taken) + " taken away");
  }
  const std::optional<int> left = CardsLeft(screen);
  for (std::size_t i = 0; i < dealt.size(); ++i) {
    std::string line = CardSaid(cards[dealt[i] - 1], dealt[i]);
    if (left) {
      // Cards come in the order of their places, each one leaving one fewer in the deck.
      line += "; " + std::to_string(*left + static_cast<int>(dealt.size() - 1 - i)) + " left";
    }
    say_(line);
  }
  if (!dealt.empty()) {
    cardSinceAsked_ = true;
  } else if (left && shownBefore_ && !SameRow(before_, screen, kCountRow)) {
    say_(std::to_string(*left) + " left");  // a card came that found no place
  }
}

void Narrator::SayQuestion(const std::string& question) {
  if (question == PairQuestion() && lastQuestion_ == question && cardSinceAsked_) {
    say_(std::string(kPairCue));
  } else {
    say_(question);
    lastQuestion_ = question;
  }
  asked_ = true;
  cardSinceAsked_ = false;
}

bool Narrator::IsOldQuestion(const std::string& text) const {
  // The question's row keeps its text after the answer is wiped, and a long answer's tail may
  // stand after it.
  return !lastQuestion_.empty() && text.starts_with(lastQuestion_);
}

void Narrator::KeyTaken(Key::Kind kind) {
  if (kind == Key::Kind::Enter) {
    asked_ = false;
    lineStarted_ = false;
    refused_ = false;
    waiting_.clear();
  } else if (kind != Key::Kind::End) {
    lineStarted_ = true;
  }
}

void Narrator::Bell() {
  if (!refused_) {
    refused_ = true;
    say_(std::string(kRefused));
  }
}

void Narrator::ReadTable() {
  const bool table = ShowsTable(before_);
  bool any = false;
  if (table) {
    for (int place = 1; place <= kPlaces; ++place) {
      if (const std::string& card = cardsBefore_[place - 1]; !card.empty()) {
        say_(CardSaid(card, place));
        any = true;
      }
    }
  }
  if (!any) {
    say_(std::string(kEmptyTable));
  }
  if (table) {
    if (const std::optional<int> left = CardsLeft(before_)) {
      say_(std::to_string(*left) + " left");
    }
  }
  if (!waiting_.empty()) {
    say_(waiting_);
  }
}

bool Narrator::AtPairQuestion() const {
  return waiting_ == PairQuestion() && !lineStarted_;
}

}  // namespace duo::narrator
