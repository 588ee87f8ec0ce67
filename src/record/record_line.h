#pragma once

// The player's record: one line per game, kept by every front in the same form (a file in the
// terminal and the window, the browser's storage in the page). Nothing here touches a file.
//
// A line is four fields separated by one tab and ended by a line feed:
//   2026-12-24T22:51:03Z<TAB>42<TAB>over-the-edge<TAB>winnable
// the time the game ended in UTC; the deal number (0 to 16777215); the outcome: "won",
// "over-the-edge", "K-left" for K cards (1 to 8) left after the fortieth card, or
// "not-finished"; and "winnable" or "unwinnable", whether some answers win the deal. Fields after
// the fourth, which a later version may add, are read past, and a line ended by CR LF (a file
// that went through a Windows editor) reads as one ended by LF.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "play/deal_log.h"

namespace duo {

struct RecordEntry {
  std::int64_t time = 0;  // seconds since 1970-01-01T00:00:00Z
  std::uint32_t deal = 0;
  DealResult result = DealResult::NotFinished;
  int cardsLeft = 0;  // for LostCardsLeft
  bool winnable = false;

  bool operator==(const RecordEntry&) const = default;
};

// The entry of a game that ended at `time`, with whether its deal could be won.
RecordEntry EntryFor(const DealRecord& record, std::int64_t time);
// The whole line, line feed included.
std::string RecordLine(const RecordEntry& entry);
// One line without its line feed; nothing when its first four fields are not exactly a record's.
std::optional<RecordEntry> ParseRecordLine(std::string_view line);

// Longer than any line this or a later version writes (a line is about 50 bytes): a line this
// long is damage, skipped without being held.
inline constexpr std::size_t kLongestRecordLine = 4096;

// A record read piece by piece as it comes from its file, in memory that does not grow with it:
// each entry goes to `take` as its line is whole.
class RecordReader {
 public:
  explicit RecordReader(std::function<void(const RecordEntry&)> take) : take_(std::move(take)) {}
  void Add(std::string_view text);
  // The end of the record: a last line without its line feed was cut short (a write that never
  // ended), so it is skipped even when its fields look whole.
  void Finish();
  // The lines that could not be read, so far.
  std::uint64_t Skipped() const { return skipped_; }

 private:
  void Line(std::string_view line);

  std::function<void(const RecordEntry&)> take_;
  std::string partial_;        // the start of a line whose end has not come yet
  bool overlong_ = false;      // the line under way is longer than any record line
  std::uint64_t skipped_ = 0;  // 64 bits: a record can have more than 2^31 bad lines
};

struct RecordContents {
  std::vector<RecordEntry> entries;  // in the order of the text
  std::uint64_t skipped = 0;         // lines that could not be read, a cut last line among them
};
// A whole record's text, as RecordReader reads it.
RecordContents ReadRecord(std::string_view text);

}  // namespace duo
