// The plain front's own cost: one whole scripted game through `duo-drop --plain --quiet` on
// pipes, its answers written ahead, against the same game on the fakes in this process; and the
// wake-ups of a won game, whose sweeps nobody hears, against those of a lost one.
//
//   bench_plain_figures PATH-TO-duo-drop
//
// CPU time is the front's work (start-up, the narrator, the reads and writes); wall time against
// the waits the game itself asks for (its tones' and beeps' timing, kept under --quiet) shows
// what the front adds on top of them. The output is checked against the fakes' first. Then how
// much a listener hears: the lines and words of a whole game, over 200 deals each played by a
// player who claims every even pair, against the narrator that read the screen.
#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "figure.h"
#include "monotonic.h"
#include "play/winnable.h"
#include "support/game_scripts.h"
#include "support/plain_rig.h"
#include "support/process.h"

namespace {

using duo::bench::Figure;
using duo::bench::Median;
using duo::bench::PrintFigure;

constexpr int kRuns = 3;
constexpr std::uint32_t kDeal = 7;
constexpr double kSeconds = 120;  // the longest a run may take
constexpr std::uint32_t kWordDeals = 200;
// A game's lines and words over the same 200 deals and answers when the narrator read the game
// off its screen (the program of 2027-01-03 before its events, on pipes), for the reference.
constexpr double kLinesBefore = 82.42;
constexpr double kWordsBefore = 433.26;

// Deal 3 won, the instructions declined and every even pair of the last two cards taken: its
// sweeps are 1002 tones that nobody hears under --quiet.
constexpr std::uint32_t kWonDeal = 3;
const char* const kWonAnswers[] = {"n", "", "3", "",  "",  "4", "3", "",  "3", "",  "",  "4", "3",
                                   "",  "", "4", "3", "2", "",  "3", "",  "",  "4", "3", "2", "2",
                                   "",  "", "",  "5", "4", "3", "",  "3", "2", "2", "n"};

template <std::size_t N>
std::string Script(const char* const (&answers)[N]) {
  std::string script;
  for (const char* answer : answers) {
    script += std::string(answer) + "\n";
  }
  return script;
}

// Deal 7 as the pipe's end-to-end test plays it.
std::string Script() {
  return duo::test::TypedAnswers(duo::test::DealSevenAnswers());
}

std::string Expected(std::uint32_t deal, const std::string& script) {
  std::string text;
  for (const std::string& line : duo::test::PlainOutputOnFakes(deal, script)) {
    text += line + "\n";
  }
  return text;
}

double CpuSeconds(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Run {
  bool ok = false;
  double wall = 0;
  double cpu = 0;
  long switches = 0;  // context switches, voluntary or not: each a wake-up
};

// The program with the whole script on its standard input (a pipe holds it all) and its output
// read to the end.
Run RunProgram(const std::string& program, std::uint32_t dealNumber, const std::string& script,
               const std::string& want) {
  const double start = duo::bench::MonotonicSeconds();
  std::optional<duo::test::Process> process;
  try {
    process.emplace(
        duo::test::Process::Start{.command = {.argv = {program, "--plain", "--quiet", "--no-record",
                                                       "--deal", std::to_string(dealNumber)}},
                                  .in = duo::test::kPipe,
                                  .err = duo::test::kNull});
  } catch (const std::exception&) {
    return {};
  }
  const bool written = process->Write(script);
  process->CloseInput();
  process->ReadToEnd(kSeconds);
  rusage usage{};
  const std::optional<int> status = process->Wait(kSeconds, &usage);
  const double wall = duo::bench::MonotonicSeconds() - start;
  const bool ok = written && status == 0 && process->Output() == want;
  return {ok, wall, CpuSeconds(usage), usage.ru_nvcsw + usage.ru_nivcsw};
}

// A won game under --quiet: its wake-ups against the lost game's (`lostSwitches`, whose last
// tone is one), and its wall time against the waits the fakes' clock was asked for.
bool WonGameFigures(const std::string& program, double lostSwitches) {
  const std::string script = Script(kWonAnswers);
  const std::string want = Expected(kWonDeal, script);
  if (want.find("deal 3: won") == std::string::npos) {
    PrintFigure({"Won game under --quiet: not measured (the script does not win)", 0, 1, "-", "-"});
    return false;
  }
  duo::test::PlainRig rig(script);
  const double clockStart = rig.clock.now;
  rig.Run(kWonDeal);
  const double waited = rig.clock.now - clockStart;
  std::vector<double> wall, switches;
  for (int i = 0; i < kRuns; ++i) {
    const Run run = RunProgram(program, kWonDeal, script, want);
    if (!run.ok) {
      PrintFigure(
          {"Won game under --quiet: the program's output was not the fakes'", 0, 1, "-", "-"});
      return false;
    }
    wall.push_back(run.wall);
    switches.push_back(static_cast<double>(run.switches));
  }
  PrintFigure(
      {"Won game through --plain --quiet: context switches vs a game lost with cards left "
       "(median of 3)",
       Median(switches), lostSwitches, "", "at most 250 in all"});
  PrintFigure(
      {"Won game through --plain --quiet: wall time vs the waits the game asks for (median of 3)",
       Median(wall) * 1e3, waited * 1e3, "ms", "within 1.1 x"});
  return true;
}

// A whole game of `deal`: no instructions, every even pair claimed, no other game.
std::string GreedyScript(std::uint32_t deal) {
  std::string script = "n\n";
  std::vector<int> row;
  for (int value : duo::DealtValues(deal)) {
    if (row.size() == 8) {
      break;  // over the edge
    }
    row.push_back(value);
    if (row.size() > 1) {
      const bool even = (row[row.size() - 1] + row[row.size() - 2]) % 2 == 0;
      script += (even ? std::to_string(row.size()) : "") + "\n";
      if (even) {
        row.resize(row.size() - 2);
      }
    }
  }
  return script + "n\n";
}

// The lines and words said in a whole game of each of the first deals, as means, on the fakes
// (whose lines the program writes, as the first figure's check and the pipe tests show).
void CountWords(double& lines, double& words) {
  double allLines = 0;
  double allWords = 0;
  for (std::uint32_t deal = 1; deal <= kWordDeals; ++deal) {
    duo::test::PlainRig rig(GreedyScript(deal));
    rig.Run(deal);
    for (const std::string& line : rig.said) {
      allLines += 1;
      bool inWord = false;
      for (char c : line) {
        allWords += !inWord && c != ' ' ? 1 : 0;
        inWord = c != ' ';
      }
    }
  }
  lines = allLines / kWordDeals;
  words = allWords / kWordDeals;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_plain_figures PATH-TO-duo-drop\n");
    return 2;
  }
  const std::string script = Script();
  const std::string want = Expected(kDeal, script);
  // The game on the fakes: its CPU time, and the time its waits would take on a real clock.
  std::vector<double> fakeCpu;
  double waited = 0;
  for (int i = 0; i < kRuns; ++i) {
    const double before = ProcessCpuSeconds();
    duo::test::PlainRig rig(script);
    const double clockStart = rig.clock.now;
    rig.Run(kDeal);
    fakeCpu.push_back(ProcessCpuSeconds() - before);
    waited = rig.clock.now - clockStart;
  }
  std::vector<double> wall, cpu, switches;
  for (int i = 0; i < kRuns; ++i) {
    const Run run = RunProgram(argv[1], kDeal, script, want);
    if (!run.ok) {
      PrintFigure(
          {"Plain front: a whole game through --plain --quiet: the program's output was "
           "not the fakes'",
           0, 1, "-", "-"});
      return 1;
    }
    wall.push_back(run.wall);
    cpu.push_back(run.cpu);
    switches.push_back(static_cast<double>(run.switches));
  }
  PrintFigure(
      {"Plain front: CPU time of a whole scripted game through --plain --quiet vs the "
       "same game on the fakes in process (median of 3)",
       Median(cpu) * 1e3, Median(fakeCpu) * 1e3, "ms", "under 50 ms in all"});
  PrintFigure(
      {"Plain front: wall time of the same game vs the waits the game asks for (its "
       "timing, kept under --quiet) (median of 3)",
       Median(wall) * 1e3, waited * 1e3, "ms", "within 1.1 x"});
  double lines = 0;
  double words = 0;
  CountWords(lines, words);
  PrintFigure(
      {"Plain front: lines of a whole game, mean over 200 deals claiming every even pair, "
       "vs the narrator that read the screen",
       lines, kLinesBefore, "lines", "within 1.1 x"});
  PrintFigure({"Plain front: words of the same games vs the narrator that read the screen", words,
               kWordsBefore, "words", "within 1.25 x"});
  return WonGameFigures(argv[1], Median(switches)) ? 0 : 1;
}
