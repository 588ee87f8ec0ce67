// The real program in a pseudo-terminal: start-up, echo latency, idle cost, and the bytes a whole
// scripted game writes. Usage: bench_pty_figures <duo-drop> <minimal curses program>
// With DUO_DROP_BENCH_DUMP=<path>, what the scripted games wrote is kept in <path>-quiet and
// <path>-sdl for a closer look.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "figure.h"
#include "game_script.h"
#include "monotonic.h"
#include "pty_session.h"

namespace {

using duo::bench::Figure;
using duo::bench::MonotonicSeconds;
using duo::bench::PrintFigure;
using duo::bench::PtySession;
using Command = std::vector<std::string>;

constexpr std::string_view kTitlePrompt = "Need Instructions (Y/N) ? ";
constexpr int kStartRuns = 7;
constexpr int kEchoKeys = 40;
constexpr double kIdleSeconds = 5.0;
// The ClearScreen calls of the scripted run: title, instructions, the game's table, the exit.
constexpr int kScriptClears = 4;

const std::vector<std::string> kEnvironment = {"TERM=xterm-256color", "LANG=C.UTF-8",
                                               "SDL_AUDIODRIVER=dummy"};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void NotReached(const std::string& what) {
  PrintFigure({what + ": not reached (the program did not show it)", 0, 1, "-", "-"});
}

// Median seconds from fork to `ready` shown (to the program's end when `ready` is empty), over
// several runs; 0 when it never gets there.
double StartUpSeconds(const Command& command, std::string_view ready,
                      const std::vector<std::string>& environment = kEnvironment) {
  std::vector<double> times;
  for (int run = 0; run < kStartRuns; ++run) {
    double start = MonotonicSeconds();
    PtySession session(command, environment);
    if (ready.empty() ? !session.WaitForEnd(10) : !session.WaitFor(ready, 10)) {
      return 0;
    }
    times.push_back(MonotonicSeconds() - start);
  }
  return Median(times);
}

void StartUp(const std::string& program, const std::string& minimal) {
  double reference = StartUpSeconds({minimal}, kTitlePrompt);
  struct Variant {
    std::string label;
    Command command;
    std::vector<std::string> environment = kEnvironment;
  };
  // An empty SDL_AUDIODRIVER leaves SDL to try every driver it has, as a player's machine would.
  std::vector<std::string> probing = kEnvironment;
  probing.push_back("SDL_AUDIODRIVER=");
  for (const Variant& variant : {Variant{"SDL dummy audio", {program}},
                                 Variant{"SDL trying every driver", {program}, probing},
                                 Variant{"--quiet, no audio", {program, "--quiet"}}}) {
    std::string name = "Start-up to title screen, " + variant.label + " vs minimal ncurses";
    double seconds = StartUpSeconds(variant.command, kTitlePrompt, variant.environment);
    if (seconds == 0 || reference == 0) {
      NotReached(name);
      continue;
    }
    PrintFigure({name, seconds * 1e3, reference * 1e3, "ms", "within a small factor"});
  }
  // Loading the program and its libraries alone, before any terminal or audio work.
  double loading = StartUpSeconds({program, "--version"}, "");
  PrintFigure({"Start-up, exec to exit of --version vs minimal ncurses to its prompt",
               loading * 1e3, reference * 1e3, "ms", "(where start-up time goes)"});
}

// Median seconds from a key written to its echo read back, once `ready` is shown.
double EchoSeconds(const Command& command, std::string_view ready) {
  PtySession session(command, kEnvironment);
  if (!session.WaitFor(ready, 10)) {
    return 0;
  }
  session.WaitForQuiet(0.1, 1);
  std::vector<double> times;
  for (int key = 0; key < kEchoKeys; ++key) {
    double start = MonotonicSeconds();
    session.Write("x");
    if (!session.WaitFor("x", 2)) {
      return 0;
    }
    times.push_back(MonotonicSeconds() - start);
    session.WaitForQuiet(0.005, 0.1);
  }
  return Median(times);
}

void EchoLatency(const std::string& program) {
  double game = EchoSeconds({program, "--quiet"}, kTitlePrompt);
  const Command kernel = {"bash", "--norc", "--noprofile", "-c", "read -r -p 'READY> ' line"};
  const Command readline = {"bash", "--norc", "--noprofile", "-c", "read -e -r -p 'READY> ' line"};
  for (const auto& [label, command] : {std::pair{"bash read (tty echo)", kernel},
                                       std::pair{"bash read -e (readline)", readline}}) {
    std::string name = std::string("Echo latency, duo-drop vs ") + label;
    double reference = EchoSeconds(command, "READY>");
    if (game == 0 || reference == 0) {
      NotReached(name);
      continue;
    }
    PrintFigure({name, game * 1e6, reference * 1e6, "us", "not slower (ratio <= 1)"});
  }
}

void IdleCost(const std::string& program) {
  for (const auto& [label, command] : {std::pair{"SDL dummy audio", Command{program}},
                                       std::pair{"--quiet", Command{program, "--quiet"}}}) {
    const std::string name = std::string("CPU / wall, 5 s at the title prompt, ") + label;
    PtySession session(command, kEnvironment);
    if (!session.WaitFor(kTitlePrompt, 10)) {
      NotReached(name);
      continue;
    }
    session.WaitForQuiet(0.2, 2);
    double cpu = session.CpuSeconds();
    double start = MonotonicSeconds();
    session.Drain(kIdleSeconds);
    PrintFigure({name, session.CpuSeconds() - cpu, MonotonicSeconds() - start, "s", "~0"});
  }
}

// Types the run's answers into the program as it asks, measuring the CPU the closing sweeps take.
// Returns false when the program did not follow the script.
bool PlayScript(PtySession& session, const duo::bench::ScriptedRun& run, const std::string& label) {
  const std::size_t last = run.answers.size() - 1;
  for (std::size_t i = 0; i <= last; ++i) {
    if (i == 0 && !session.WaitFor(kTitlePrompt, 10)) {
      return false;
    }
    if (i == 1 && !session.WaitFor("READY TO PLAY (Y/N) ? ", 5)) {
      return false;
    }
    if (i == last) {
      if (!session.WaitFor("LAST CARD -- WINNER --", 10)) {
        return false;
      }
      double cpu = session.CpuSeconds();
      double start = MonotonicSeconds();
      if (!session.WaitFor("Another game (Y/N) ? ", 20)) {
        return false;
      }
      PrintFigure({"CPU / wall, the winning sweeps, " + label, session.CpuSeconds() - cpu,
                   MonotonicSeconds() - start, "s", "a few % of one core"});
    } else if (i > 1) {
      session.WaitForQuiet(0.08, 5);
    }
    session.Write(run.answers[i] + "\r");
  }
  return session.WaitForEnd(10);
}

std::size_t CountOf(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

void ScriptedGames(const std::string& program) {
  duo::bench::ScriptedRun run = duo::bench::PlayScriptedRun();
  if (run.outcome != "LAST CARD -- WINNER --") {
    NotReached("Scripted game (in process it ended: " + run.outcome + ")");
    return;
  }
  const Command faketime = {"env", "FAKETIME_DONT_FAKE_MONOTONIC=1", "faketime",
                            "-f",  "2026-12-22 12:34:56.50",         program};
  for (const std::string& label : {std::string("SDL dummy audio"), std::string("--quiet")}) {
    Command command = faketime;
    if (label == "--quiet") {
      command.push_back("--quiet");
    }
    PtySession session(command, kEnvironment);
    if (!PlayScript(session, run, label)) {
      NotReached("Scripted game, " + label);
      continue;
    }
    if (const char* dump = std::getenv("DUO_DROP_BENCH_DUMP"); dump != nullptr) {
      std::ofstream(std::string(dump) + "-" + (label == "--quiet" ? "quiet" : "sdl"))
          << session.Output();
    }
    if (label == "--quiet") {
      const auto bytes = static_cast<double>(session.BytesRead());
      PrintFigure({"Drawing, whole game: bytes written vs cells changed", bytes,
                   static_cast<double>(run.changedCells), "B", "close to 1 cell's bytes", "cells"});
      PrintFigure({"Drawing, whole game: bytes written vs changed cells' glyph bytes", bytes,
                   static_cast<double>(run.changedGlyphBytes), "B", "close to 1"});
      PrintFigure({"Drawing, whole game: full-screen clears sent vs ClearScreen calls",
                   static_cast<double>(CountOf(session.Output(), "\x1b[2J")), kScriptClears,
                   "clears", "only curses' first clear"});
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <duo-drop> <minimal curses program>\n", argv[0]);
    return 2;
  }
  const std::string program = argv[1];
  StartUp(program, argv[2]);
  EchoLatency(program);
  IdleCost(program);
  ScriptedGames(program);
  return 0;
}
