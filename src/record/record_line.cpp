#include "record/record_line.h"

#include <array>

#include "play/winnable.h"
#include "record/utc_time.h"

namespace duo {
namespace {

constexpr int kFields = 4;
constexpr int kMostCardsLeft = 8;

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

// Decimal digits only, no sign and no leading zero but for 0 itself: one text for one number.
std::optional<std::uint32_t> Number(std::string_view text, std::uint32_t largest) {
  if (text.empty() || text.size() > 8 || (text.size() > 1 && text[0] == '0')) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (value > largest) {
    return std::nullopt;
  }
  return value;
}

bool ParseOutcome(std::string_view text, RecordEntry& entry) {
  if (text == "won") {
    entry.result = DealResult::Won;
  } else if (text == "over-the-edge") {
    entry.result = DealResult::LostOverTheEdge;
  } else if (text == "not-finished") {
    entry.result = DealResult::NotFinished;
  } else if (text.ends_with("-left")) {
    auto cards = Number(text.substr(0, text.size() - 5), kMostCardsLeft);
    if (!cards || *cards == 0) {
      return false;
    }
    entry.result = DealResult::LostCardsLeft;
    entry.cardsLeft = static_cast<int>(*cards);
  } else {
    return false;
  }
  return true;
}

// The first four fields; what follows a fourth tab is a later version's and is left unread.
std::optional<std::array<std::string_view, kFields>> SplitFields(std::string_view line) {
  std::array<std::string_view, kFields> fields;
  for (int i = 0; i < kFields; ++i) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos && i < kFields - 1) {
      return std::nullopt;
    }
    fields[i] = line.substr(0, tab);
    line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
  }
  return fields;
}

}  // namespace

RecordEntry EntryFor(const DealRecord& record, std::int64_t time) {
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
  auto fields = SplitFields(line);
  if (!fields) {
    return std::nullopt;
  }
  RecordEntry entry;
  auto time = ParseUtcText((*fields)[0]);
  auto deal = Number((*fields)[1], kLargestDeal);
  const std::string_view winnable = (*fields)[3];
  if (!time || !deal || !ParseOutcome((*fields)[2], entry) ||
      (winnable != "winnable" && winnable != "unwinnable")) {
    return std::nullopt;
  }
  entry.time = *time;
  entry.deal = *deal;
  entry.winnable = winnable == "winnable";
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
