// --stats against awk computing the same figures from the same record of 10^6 lines and of 10^7
// (440 MB, written and removed by the run): the time and the peak memory of each, the same
// summary checked from both; over 10^7 lines against wc -l too; then --stats with the record a
// FIFO and a link to /dev/zero, against --stats with no record at all.
//   bench_stats_figures DUO_DROP
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "figure.h"
#include "monotonic.h"
#include "record/record_line.h"
#include "support/process.h"

namespace {

using duo::bench::Figure;
using duo::bench::PrintFigure;

// The records' sizes as 10^N lines.
constexpr int kPowersOfTen[] = {6, 7};
constexpr int kRuns = 3;                 // each figure the median of three
constexpr double kLongestSeconds = 600;  // a run that takes longer is killed

// The same figures as --stats, in the same words: the reference a user would write.
constexpr const char* kAwkSummary = R"AWK(
BEGIN { FS = "\t" }
/\r$/ { sub(/\r$/, "") }
NF >= 4 && ($4 == "winnable" || $4 == "unwinnable") {
  played++
  if ($3 == "won") { won++; if (++now > best) best = now } else now = 0
  if (($3 == "over-the-edge" || $3 ~ /^[1-8]-left$/) && $4 == "winnable") {
    lost++
    for (i = 1; i <= n && list[i] != $2; i++) {}
    if (i > n && n < 5) n++
    for (j = (i > 5 ? 5 : i); j > 1; j--) list[j] = list[j - 1]
    list[1] = $2
  }
  last = $2
}
END {
  if (played == 0) { print "no games played yet"; exit }
  printf "games: %d played, %d won (%d %%)\n", played, won, int((200 * won + played) / (2 * played))
  printf "winning streak: %d now, %d best\n", now, best
  printf "winnable deals lost: %d", lost
  if (n > 0) {
    printf " (the last: %s", list[1]
    for (i = 2; i <= n; i++) printf ", %s", list[i]
    printf ")"
  }
  printf "\nlast deal played: %s\n", last
}
)AWK";

struct Run {
  double seconds = 0;
  long peakKb = 0;
  int status = -1;
  std::string out;
};

// Runs `argv` with standard output to a file, and its time and peak resident memory from wait4.
Run Measure(const std::vector<std::string>& argv, const std::string& stateHome,
            const std::string& outFile) {
  const double start = duo::bench::MonotonicSeconds();
  duo::test::Process process(
      {.command = {.argv = argv, .environment = {"XDG_STATE_HOME=" + stateHome}},
       .out = duo::test::FileStream(outFile),
       .err = duo::test::kNull});
  Run run;
  rusage usage{};
  run.status = process.Wait(kLongestSeconds, &usage).value_or(-1);
  run.seconds = duo::bench::MonotonicSeconds() - start;
  run.peakKb = usage.ru_maxrss;
  std::ifstream in(outFile);
  std::ostringstream text;
  text << in.rdbuf();
  run.out = text.str();
  return run;
}

// The median time and peak memory of kRuns runs, the last run's output and status.
Run MeasureMedian(const std::vector<std::string>& argv, const std::string& stateHome,
                  const std::string& outFile) {
  std::vector<double> seconds;
  std::vector<double> peaks;
  Run last;
  for (int i = 0; i < kRuns; ++i) {
    last = Measure(argv, stateHome, outFile);
    seconds.push_back(last.seconds);
    peaks.push_back(static_cast<double>(last.peakKb));
  }
  last.seconds = duo::bench::Median(seconds);
  last.peakKb = static_cast<long>(duo::bench::Median(peaks));
  return last;
}

// A record of `lines` games: outcomes of every kind, winnable and not, deals spread wide.
void WriteRecord(const std::string& file, int lines) {
  std::ofstream out(file, std::ios::binary);
  std::uint32_t deal = 12345;
  for (int i = 0; i < lines; ++i) {
    deal = (deal * 1103515245u + 12345u) & 0xFFFFFFu;
    duo::RecordEntry entry{.time = 1798152663 + i * 97L, .deal = deal};
    switch (i % 7) {
      case 0:
      case 3:
        entry.result = duo::DealResult::Won;
        break;
      case 1:
        entry.result = duo::DealResult::LostOverTheEdge;
        break;
      case 5:
        entry.result = duo::DealResult::NotFinished;
        break;
      default:
        entry.result = duo::DealResult::LostCardsLeft;
        entry.cardsLeft = 1 + static_cast<int>(deal % 8);
    }
    entry.winnable = deal % 3 != 0;
    out << duo::RecordLine(entry);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_stats_figures DUO_DROP\n");
    return 2;
  }
  const std::string program = argv[1];
  const char* tmp = std::getenv("TMPDIR");
  std::string base =
      std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/duo-stats-bench-XXXXXX";
  const std::string root = mkdtemp(base.data());
  const std::string out = root + "/out";

  for (const int power : kPowersOfTen) {
    const std::string big = root + "/big";
    std::filesystem::create_directories(big + "/duo-drop");
    int lines = 1;
    for (int i = 0; i < power; ++i) {
      lines *= 10;
    }
    WriteRecord(big + "/duo-drop/history", lines);
    const Run stats = MeasureMedian({program, "--stats"}, big, out);
    const Run awk = MeasureMedian({"awk", kAwkSummary, big + "/duo-drop/history"}, big, out);
    // The summary alone: the chart after its blank line is not awk's.
    const std::string summary = stats.out.substr(0, stats.out.find("\n\n") + 1);
    const std::string same = stats.status == 0 && summary == awk.out
                                 ? ""
                                 : " (THE SUMMARIES DIFFER: --stats " +
                                       std::to_string(stats.status) + " gave\n" + stats.out +
                                       "awk gave\n" + awk.out + ")";
    const std::string size = "10^" + std::to_string(power) + " lines";
    PrintFigure({"--stats over a record of " + size + " (" +
                     std::to_string(std::filesystem::file_size(big + "/duo-drop/history") >> 20) +
                     " MB): time vs awk computing the same summary" + same,
                 stats.seconds * 1e3, awk.seconds * 1e3, "ms", "within 2 x"});
    PrintFigure({"--stats over a record of " + size + ": peak memory vs awk", double(stats.peakKb),
                 double(awk.peakKb), "kB", "within 2 x"});
    if (power == 7) {
      // Against the least a reader does: count its lines.
      const Run longer = stats;
      const Run count = MeasureMedian({"wc", "-l", big + "/duo-drop/history"}, big, out);
      PrintFigure({"--stats over a record of " + size + ": time vs wc -l reading it",
                   longer.seconds * 1e3, count.seconds * 1e3, "ms", "at most 10 x"});
      PrintFigure({"--stats over a record of " + size + ": peak memory vs wc -l",
                   double(longer.peakKb), double(count.peakKb), "kB", "as over 10^6 lines"});
    }
    std::filesystem::remove_all(big);
  }

  const std::string none = root + "/none";
  std::filesystem::create_directories(none);
  const Run empty = MeasureMedian({program, "--stats"}, none, out);
  struct Hostile {
    const char* name;
    std::string place;
  };
  const std::string fifo = root + "/fifo";
  std::filesystem::create_directories(fifo + "/duo-drop");
  mkfifo((fifo + "/duo-drop/history").c_str(), 0600);
  const std::string zero = root + "/zero";
  std::filesystem::create_directories(zero + "/duo-drop");
  std::filesystem::create_symlink("/dev/zero", zero + "/duo-drop/history");
  for (const Hostile& hostile : {Hostile{"a FIFO", fifo}, Hostile{"a link to /dev/zero", zero}}) {
    // A FIFO that is waited on would hold the run: a guard opens it for writing after 2 s.
    const pid_t guard = fork();
    if (guard == 0) {
      sleep(2);
      close(open((fifo + "/duo-drop/history").c_str(), O_WRONLY | O_NONBLOCK));
      _exit(0);
    }
    const Run run = MeasureMedian({program, "--stats"}, hostile.place, out);
    kill(guard, SIGKILL);
    waitpid(guard, nullptr, 0);
    const std::string how = run.status == 1 ? "" : " (status " + std::to_string(run.status) + ")";
    PrintFigure({std::string("--stats with the record ") + hostile.name +
                     ", refused: time vs --stats with no record" + how,
                 run.seconds * 1e3, empty.seconds * 1e3, "ms", "within 2 x: at once"});
    PrintFigure({std::string("--stats with the record ") + hostile.name +
                     ": peak memory vs --stats with no record",
                 double(run.peakKb), double(empty.peakKb), "kB", "within 1.2 x"});
  }
  std::filesystem::remove_all(root);
  return 0;
}
