// Feeds arbitrary bytes to the record's reader as a whole record: every line is either read or
// counted as skipped, every entry read writes back the very line it came from, and the summary
// of whatever was read is well formed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "record/record_line.h"
#include "record/statistics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const duo::RecordContents contents = duo::ReadRecord(text);
  std::size_t lines = 0;
  for (std::size_t start = 0; start < text.size(); ++lines) {
    const std::size_t end = text.find('\n', start);
    start = end == std::string_view::npos ? text.size() : end + 1;
  }
  Check(contents.entries.size() + static_cast<std::size_t>(contents.skipped) == lines);

  std::string written;
  for (const duo::RecordEntry& entry : contents.entries) {
    written += duo::RecordLine(entry);
  }
  // The lines read, written again, are the lines that were read: one text for one entry.
  const duo::RecordContents again = duo::ReadRecord(written);
  Check(again.skipped == 0 && again.entries == contents.entries);
  Check(written.size() <= text.size());

  const std::string summary = duo::StatisticsText(duo::Summarize(contents.entries));
  Check(!summary.empty() && summary.back() == '\n');
  return 0;
}
