#include "record/stats_command.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "console/exit_status.h"
#include "record/history_file.h"
#include "record/record_line.h"
#include "record/statistics.h"

namespace duo {

int ShowStatistics(std::FILE* out, std::FILE* err) {
  const auto place = HistoryPlaceOfUser();
  if (!place) {
    std::fprintf(err,
                 "duo-drop: no record to read: neither XDG_STATE_HOME nor HOME names a "
                 "directory\n");
    return kFailureStatus;
  }
  HistoryText history = ReadHistory(place->file);
  if (history.problem) {
    std::fprintf(err, "duo-drop: %s\n", history.problem->c_str());
    return kFailureStatus;
  }
  const RecordContents contents = ReadRecord(history.text);
  if (contents.skipped > 0) {
    std::fprintf(err, "duo-drop: %s\n", SkippedLinesText(contents.skipped).c_str());
  }
  const std::string summary = StatisticsText(Summarize(contents.entries));
  errno = 0;
  if (std::fputs(summary.c_str(), out) < 0 || std::fflush(out) != 0) {
    std::fprintf(err, "duo-drop: cannot write the statistics: %s\n",
                 errno != 0 ? std::strerror(errno) : "write error");
    return kFailureStatus;
  }
  return kSuccessStatus;
}

}  // namespace duo
