#include "record/record_line.h"

#include "play/winnable.h"
#include "record/utc_time.h"

namespace duo {
namespace {

constexpr int kMostCardsLeft = 8;
constexpr std::size_t kTimeSize = std::string_view("2026-12-24T22:51:03Z").size();
constexpr std::size_t kDealDigits = 8;

std::string Outcome(const RecordEntry& entry) {
  switch (entry.result) {
    case DealResult::Won:
      return "won";
    case DealResult::LostOverTheEdge:
      return "over-the-edge";
    case DealResult::LostCardsLeft:
      return std::to_string(entry.cardsLeft) + "-left";
    case DealResult::NotFinished:
      break;
  }
  return "not-finished";
}

constexpr std::uint32_t kNotANumber = UINT32_MAX;

// Decimal digits only, no sign and no leading zero but for 0 itself: one text for one number; or
// kNotANumber. A plain number rather than an optional, which the compiler would build in memory
// and read back at once, once per line.
std::uint32_t Number(std::string_view text, std::uint32_t largest) {
  if (text.empty() || text.size() > 8 || (text.size() > 1 && text[0] == '0')) {
    return kNotANumber;
  }
  std::uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return kNotANumber;
    }
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return value > largest ? kNotANumber : value;
}

// A line read from its front, each field checked as it is passed: a record of millions of lines
// is read through here, and a search for each tab costs more than the reading of the fields.
class FieldCursor {
 public:
  explicit FieldCursor(std::string_view line) : rest_(line) {}

  // Passes `text` and the tab after it, if they come next.
  bool Pass(std::string_view text) {
    if (rest_.size() > text.size() && rest_.starts_with(text) && rest_[text.size()] == '\t') {
      rest_.remove_prefix(text.size() + 1);
      return true;
    }
    return false;
  }
  // The field that comes next when it is `size` characters long, and its tab passed.
  std::optional<std::string_view> FieldOf(std::size_t size) {
    if (rest_.size() > size && rest_[size] == '\t') {
      const std::string_view field = rest_.substr(0, size);
      rest_.remove_prefix(size + 1);
      return field;
    }
    return std::nullopt;
  }
  // The field that comes next, of at most `longest` characters, and its tab passed; nothing if
  // there is no tab that soon.
  std::optional<std::string_view> Field(std::size_t longest) {
    for (std::size_t i = 0; i < rest_.size() && i <= longest; ++i) {
      if (rest_[i] == '\t') {
        const std::string_view field = rest_.substr(0, i);
        rest_.remove_prefix(i + 1);
        return field;
      }
    }
    return std::nullopt;
  }
  // Whether the last field, up to a later version's tab or the end, is `text`.
  bool LastIs(std::string_view text) const {
    return rest_.starts_with(text) && (rest_.size() == text.size() || rest_[text.size()] == '\t');
  }

 private:
  std::string_view rest_;
};

bool PassOutcome(FieldCursor& fields, RecordEntry& entry) {
  if (fields.Pass("won")) {
    entry.result = DealResult::Won;
  } else if (fields.Pass("over-the-edge")) {
    entry.result = DealResult::LostOverTheEdge;
  } else if (fields.Pass("not-finished")) {
    entry.result = DealResult::NotFinished;
  } else {
    // "K-left": the cards are one digit, 1 to 8.
    const auto text = fields.Field(std::string_view("8-left").size());
    if (!text || !text->ends_with("-left")) {
      return false;
    }
    const std::uint32_t cards = Number(text->substr(0, 1), kMostCardsLeft);
    if (cards == kNotANumber || cards == 0) {
      return false;
    }
    entry.result = DealResult::LostCardsLeft;
    entry.cardsLeft = static_cast<int>(cards);
  }
  return true;
}

}  // namespace

RecordEntry EntryFor(const DealRecord& record, std::int64_t time) {
  // The card count is dropped for other outcomes because their lines have no room for it; an entry
  // read back would otherwise differ from the one written.
  return {.time = time,
          .deal = record.deal,
          .result = record.result,
          .cardsLeft = record.result == DealResult::LostCardsLeft ? record.cardsLeft : 0,
          .winnable = DealWinnable(record.deal)};
}

std::string RecordLine(const RecordEntry& entry) {
  return UtcText(entry.time) + '\t' + std::to_string(entry.deal) + '\t' + Outcome(entry) + '\t' +
         (entry.winnable ? "winnable" : "unwinnable") + '\n';
}

std::optional<RecordEntry> ParseRecordLine(std::string_view line) {
  if (line.ends_with('\r')) {
    line.remove_suffix(1);
  }
  FieldCursor fields(line);
  RecordEntry entry;
  const auto timeText = fields.FieldOf(kTimeSize);  // one width only
  const auto time = timeText ? ParseUtcText(*timeText) : std::nullopt;
  const auto dealText = time ? fields.Field(kDealDigits) : std::nullopt;
  const std::uint32_t deal = dealText ? Number(*dealText, kLargestDeal) : kNotANumber;
  if (deal == kNotANumber || !PassOutcome(fields, entry)) {
    return std::nullopt;
  }
  if (fields.LastIs("winnable")) {
    entry.winnable = true;
  } else if (!fields.LastIs("unwinnable")) {
    return std::nullopt;
  }
  entry.time = *time;
  entry.deal = deal;
  return entry;
}

void RecordReader::Line(std::string_view line) {
  if (auto entry = ParseRecordLine(line)) {
    take_(*entry);
  } else {
    ++skipped_;
  }
}

// Lines whole in `text` are read where they stand; only the start of the last is kept.
void RecordReader::Add(std::string_view text) {
  for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;
       text.remove_prefix(end + 1)) {
    const std::string_view rest = text.substr(0, end);
    if (overlong_ || partial_.size() + rest.size() > kLongestRecordLine) {
      ++skipped_;
    } else if (partial_.empty()) {
      Line(rest);
    } else {
      partial_ += rest;
      Line(partial_);
    }
    partial_.clear();
    overlong_ = false;
  }
  if (overlong_ || partial_.size() + text.size() > kLongestRecordLine) {
    overlong_ = true;
    partial_.clear();
  } else {
    partial_ += text;
  }
}

void RecordReader::Finish() {
  if (overlong_ || !partial_.empty()) {
    ++skipped_;
  }
  partial_.clear();
  overlong_ = false;
}

RecordContents ReadRecord(std::string_view text) {
  RecordContents contents;
  RecordReader reader([&](const RecordEntry& entry) { contents.entries.push_back(entry); });
  reader.Add(text);
  reader.Finish();
  contents.skipped = reader.Skipped();
  return contents;
}

}  // namespace duo
