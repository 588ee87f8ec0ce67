// The plain front's own cost: one whole scripted game through `duo-drop --plain --quiet` on
// pipes, its answers written ahead, against the same game on the fakes in this process; and the
// wake-ups of a won game, whose sweeps nobody hears, against those of a lost one.
//
//   bench_plain_figures PATH-TO-duo-drop
//
// CPU time is the front's work (start-up, the narrator, the reads and writes); wall time against
// the waits the game itself asks for (its tones' and beeps' timing, kept under --quiet) shows
// what the front adds on top of them. The output is checked against the fakes' first.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "figure.h"
#include "monotonic.h"
#include "support/plain_rig.h"

extern char** environ;

namespace {

using duo::bench::Figure;
using duo::bench::Median;
using duo::bench::PrintFigure;

constexpr int kRuns = 3;
constexpr std::uint32_t kDeal = 7;

// Deal 7, every even pair taken, a claim refused and a line refused on the way (as the pipe's
// end-to-end test plays it).
const char* const kAnswers[] = {"y", "y", "7", "2", "x", "2", "", "",  "",  "",  "6", "5", "4", "",
                                "",  "5", "4", "3", "",  "3", "", "",  "4", "3", "2", "2", "",  "3",
                                "",  "",  "",  "5", "",  "",  "", "7", "",  "",  "",  "n"};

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

std::string Script() {
  return Script(kAnswers);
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
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    return {};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string deal = std::to_string(dealNumber);
  std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                             const_cast<char*>("--plain"),
                             const_cast<char*>("--quiet"),
                             const_cast<char*>("--no-record"),
                             const_cast<char*>("--deal"),
                             deal.data(),
                             nullptr};
  const double start = duo::bench::MonotonicSeconds();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  if (spawned != 0) {
    close(in[1]);
    close(out[0]);
    return {};
  }
  const bool written =
      write(in[1], script.data(), script.size()) == static_cast<ssize_t>(script.size());
  close(in[1]);
  std::string got;
  char bytes[4096];
  ssize_t n = 0;
  while ((n = read(out[0], bytes, sizeof bytes)) > 0) {
    got.append(bytes, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double wall = duo::bench::MonotonicSeconds() - start;
  const bool ok = written && WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == want;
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
  return WonGameFigures(argv[1], Median(switches)) ? 0 : 1;
}
