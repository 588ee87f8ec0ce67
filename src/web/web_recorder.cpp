/*
 * Stamps a deal with the present UTC second, makes it a record line and hands that to the page as
 * pointer and length. For the statistics the text comes back the other way, copied out of the
 * page's storage. It is parsed once, and the same entries give both the figures and the chart.
 */
#include "web/web_recorder.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "record/outcome_chart.h"
#include "record/record_line.h"
#include "record/statistics.h"
#include "web/page.h"

namespace duo::web {
namespace {

std::string LineNow(const DealRecord& record) {
  // Rounded down to a whole second: 12.9 becomes 12.
  const auto now = static_cast<std::int64_t>(std::floor(duo_web_utc_seconds()));
  return RecordLine(EntryFor(record, now));
}

}  // namespace

void WebRecorder::GameDealt(const DealRecord& record) {
  const std::string line = LineNow(record);
  duo_web_record_unfinished(line.data(), static_cast<int>(line.size()));
}

void WebRecorder::GameEnded(const DealRecord& record) {
  const std::string line = LineNow(record);
  duo_web_record_append(line.data(), static_cast<int>(line.size()));
}

void ShowRecordStatistics() {
  const int length = duo_web_record_length();
  if (length < 0) {
    return;  // the page says that no record was kept
  }
  // The spare byte is cut off by the resize below, so that the parser gets exactly `length`
  // characters; a length of 0 goes on as empty text.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  duo_web_record_copy(text.data(), length);
  text.resize(static_cast<std::size_t>(length));
  const RecordContents contents = ReadRecord(text);
  const std::string statistics = StatisticsText(Summarize(contents.entries));
  const std::string skipped = contents.skipped > 0 ? SkippedLinesText(contents.skipped) : "";
  duo_web_record_statistics(statistics.data(), static_cast<int>(statistics.size()), skipped.data(),
                            static_cast<int>(skipped.size()));
  OutcomeCounts outcomes;
  for (const RecordEntry& entry : contents.entries) {
    outcomes.Add(entry);
  }
  const std::string chart = OutcomeChart(outcomes, ChartGlyphs::Blocks);
  const std::string words = OutcomeChartWords(outcomes);
  duo_web_record_chart(chart.data(), static_cast<int>(chart.size()), words.data(),
                       static_cast<int>(words.size()));
}

}  // namespace duo::web
