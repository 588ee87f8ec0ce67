/*
 * Reads the user's record as a stream, feeding each entry to two tallies at once, and prints their
 * summary and chart as one text. Nothing goes to `out` until the whole record is read, so a failed
 * read leaves it untouched. Running out of memory ends in a message and the failure status too.
 */
#include "record/stats_command.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "console/exit_status.h"
#include "record/history_file.h"
#include "record/record_line.h"
#include "record/statistics.h"

namespace duo {
namespace {

int Summary(std::FILE* out, std::FILE* err, ChartGlyphs glyphs) {
  const auto place = HistoryPlaceOfUser();
  if (!place) {
    std::fprintf(err,
                 "duo-drop: no record to read: neither XDG_STATE_HOME nor HOME names a "
                 "directory\n");
    return kFailureStatus;
  }
  StatisticsTally tally;
  OutcomeCounts outcomes;
  RecordReader reader([&](const RecordEntry& entry) {
    tally.Add(entry);
    outcomes.Add(entry);
  });
  if (auto problem = ReadHistory(place->file, [&](std::string_view text) { reader.Add(text); })) {
    std::fprintf(err, "duo-drop: %s\n", problem->c_str());
    return kFailureStatus;
  }
  reader.Finish();
  // Skipped lines only warn: the status can still be success.
  if (reader.Skipped() > 0) {
    std::fprintf(err, "duo-drop: %s\n", SkippedLinesText(reader.Skipped()).c_str());
  }
  std::string summary = StatisticsText(tally.Statistics());
  if (const std::string chart = OutcomeChart(outcomes, glyphs); !chart.empty()) {
    summary += "\n" + chart;
  }
  // Cleared so that a stale error is not given as the reason; if still 0 after a failure, the
  // message says "write error".
  errno = 0;
  // The flush brings out errors, such as a full disk, that buffering can hide from fputs.
  if (std::fputs(summary.c_str(), out) < 0 || std::fflush(out) != 0) {
    std::fprintf(err, "duo-drop: cannot write the statistics: %s\n",
                 errno != 0 ? std::strerror(errno) : "write error");
    return kFailureStatus;
  }
  return kSuccessStatus;
}

}  // namespace

int ShowStatistics(std::FILE* out, std::FILE* err, ChartGlyphs glyphs) {
  try {
    return Summary(out, err, glyphs);
  } catch (const std::bad_alloc&) {
    std::fputs("duo-drop: out of memory\n", err);
    return kFailureStatus;
  }
}

}  // namespace duo
