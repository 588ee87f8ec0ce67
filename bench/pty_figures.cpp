// The real program in a pseudo-terminal: start-up and peak memory, the first card, echo latency,
// wake-ups at its prompts, and the bytes a whole scripted game writes.
// Usage: bench_pty_figures <duo-drop> <minimal curses program> <minimal curses echo>
// With DUO_DROP_BENCH_DUMP=<path>, what the scripted games wrote is kept in <path>-quiet,
// <path>-dummy and <path>-disk for a closer look.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "e2e/silent_sound_server.h"
#include "figure.h"
#include "game_script.h"
#include "monotonic.h"
#include "pty_session.h"

namespace {

using duo::bench::Figure;
using duo::bench::Median;
using duo::bench::MonotonicSeconds;
using duo::bench::Percentile;
using duo::bench::PrintFigure;
using duo::bench::PtySession;
using Command = std::vector<std::string>;

constexpr std::string_view kTitlePrompt = "Need Instructions (Y/N) ? ";
constexpr std::string_view kPairPrompt = "EVEN PAIR (Last number) ";
// A card's left edge, the half block U+258C: the first one seen is the first card drawn.
constexpr std::string_view kCardEdge = "\xe2\x96\x8c";
constexpr int kStartRuns = 7;
constexpr int kEchoKeys = 1000;
// Past the second of silence after which the device is closed, with room for the close itself.
constexpr double kSilenceSeconds = 2.0;
constexpr double kWakeSeconds = 3.0;
// The ClearScreen calls of the scripted run: title, instructions, the game's table, the exit.
constexpr int kScriptClears = 4;

// The scripted games go into a record of their own, not the user's.
const std::vector<std::string> kEnvironment = {"TERM=xterm-256color", "LANG=C.UTF-8",
                                               "SDL_AUDIODRIVER=dummy",
                                               "XDG_STATE_HOME=/tmp/duo-drop-bench-state"};

// An empty SDL_AUDIODRIVER leaves SDL to try every driver it has, as a player's machine would;
// this machine has no sound hardware and no sound server, so none of them opens.
std::vector<std::string> NoAudioDevice() {
  std::vector<std::string> environment = kEnvironment;
  environment.push_back("SDL_AUDIODRIVER=");
  return environment;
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
  for (const Variant& variant : {Variant{"SDL dummy audio", {program}},
                                 Variant{"SDL trying every driver", {program}, NoAudioDevice()},
                                 Variant{"--quiet, no audio", {program, "--quiet"}}}) {
    std::string name = "Start-up to title screen, " + variant.label + " vs minimal ncurses";
    double seconds = StartUpSeconds(variant.command, kTitlePrompt, variant.environment);
    if (seconds == 0 || reference == 0) {
      NotReached(name);
      continue;
    }
    PrintFigure({name, seconds * 1e3, reference * 1e3, "ms", "within 1.5 x"});
  }
  // Loading the program and its libraries alone, before any terminal or audio work.
  double loading = StartUpSeconds({program, "--version"}, "");
  PrintFigure({"Start-up, exec to exit of --version vs minimal ncurses to its prompt",
               loading * 1e3, reference * 1e3, "ms", "(where start-up time goes)"});
}

// The peak memory of a minimal curses program showing the title prompt.
long MinimalPeakKb(const std::string& minimal) {
  PtySession session({minimal}, kEnvironment);
  if (!session.WaitFor(kTitlePrompt, 10)) {
    return 0;
  }
  session.WaitForQuiet(0.1, 1);
  return session.PeakResidentKb();
}

void PrintPeak(const std::string& name, long peakKb, long minimalKb) {
  if (peakKb == 0 || minimalKb == 0) {
    NotReached(name);
    return;
  }
  PrintFigure(
      {name, static_cast<double>(peakKb), static_cast<double>(minimalKb), "kB", "within 1.5 x"});
}

// Peak memory with sound on: at the title, before any sound, and past the first cards, whose
// clicks load the SDL module and open the device; and without sound, for the share the SDL
// module takes.
void PeakMemory(const std::string& program, long minimalKb) {
  for (const auto& [label, command] : {std::pair{"SDL dummy audio", Command{program}},
                                       std::pair{"--quiet", Command{program, "--quiet"}}}) {
    const std::string name =
        std::string("Peak memory at the first pair prompt, ") + label + " vs minimal ncurses";
    PtySession session(command, kEnvironment);
    if (!session.WaitFor(kTitlePrompt, 10)) {
      NotReached(name);
      continue;
    }
    if (label == std::string("SDL dummy audio")) {
      session.WaitForQuiet(0.3, 2);
      PrintPeak("Peak memory at the title, SDL dummy audio vs minimal ncurses",
                session.PeakResidentKb(), minimalKb);
    }
    session.Write("N\r");
    if (!session.WaitFor(kPairPrompt, 10)) {
      NotReached(name);
      continue;
    }
    session.WaitForQuiet(0.3, 2);
    PrintPeak(name, session.PeakResidentKb(), minimalKb);
  }
}

// Milliseconds from the answer to the title to the first card drawn: the click that comes with it
// must not hold the drawing up, whatever the device does.
void FirstCard(const std::string& program) {
  struct Variant {
    std::string label;
    Command command;
    std::vector<std::string> environment;
  };
  const duo::e2e::SilentSoundServer server;
  std::vector<std::string> hung = NoAudioDevice();
  hung.push_back("PULSE_SERVER=unix:" + server.Path());
  for (const Variant& variant :
       {Variant{"no audio device (SDL trying every driver)", {program}, NoAudioDevice()},
        Variant{"a hung sound server (SDL trying every driver)", {program}, hung},
        Variant{"SDL dummy audio", {program}, kEnvironment},
        Variant{"--quiet", {program, "--quiet"}, kEnvironment}}) {
    const std::string name = "First card after answering the title, " + variant.label;
    std::vector<double> times;
    for (int run = 0; run < kStartRuns; ++run) {
      PtySession session(variant.command, variant.environment);
      if (!session.WaitFor(kTitlePrompt, 10)) {
        break;
      }
      session.WaitForQuiet(0.1, 1);
      double start = MonotonicSeconds();
      session.Write("N\r");
      if (!session.WaitFor(kCardEdge, 5)) {
        break;
      }
      times.push_back(MonotonicSeconds() - start);
    }
    if (times.size() != kStartRuns) {
      NotReached(name);
      continue;
    }
    PrintFigure({name + " (median of 7)", Median(times) * 1e3, 5, "ms", "under 5 ms"});
  }
}

// Seconds from each key written to its echo read back, once `ready` is shown; each key is rubbed
// out again, so that the line never reaches its limit. Empty when the program did not echo.
std::vector<double> EchoTimes(const Command& command, std::string_view ready) {
  PtySession session(command, kEnvironment);
  if (!session.WaitFor(ready, 10)) {
    return {};
  }
  session.WaitForQuiet(0.1, 1);
  std::vector<double> times;
  for (int key = 0; key < kEchoKeys; ++key) {
    double start = MonotonicSeconds();
    session.Write("x");
    if (!session.WaitFor("x", 2)) {
      return {};
    }
    times.push_back(MonotonicSeconds() - start);
    session.WaitForQuiet(0.002, 0.1);
    session.Write("\x7f");
    if (!session.WaitForMore(2)) {
      return {};
    }
    session.WaitForQuiet(0.002, 0.1);
  }
  return times;
}

void EchoLatency(const std::string& program, const std::string& minimalEcho) {
  std::vector<double> game = EchoTimes({program}, kTitlePrompt);
  const Command kernel = {"bash", "--norc", "--noprofile", "-c", "read -r -p 'READY> ' line"};
  const Command readline = {"bash", "--norc", "--noprofile", "-c", "read -e -r -p 'READY> ' line"};
  struct Reference {
    std::string label;
    Command command;
    std::string goal;
  };
  for (const Reference& reference :
       {Reference{"bash read -e (readline)", readline, "not slower (ratio <= 1)"},
        Reference{"minimal curses echo", {minimalEcho}, "(for scale)"},
        Reference{"bash read (tty echo)", kernel, "(for scale: no process wakes)"}}) {
    std::vector<double> times = EchoTimes(reference.command, "READY>");
    for (const auto& [what, fraction] : {std::pair{"median", 0.5}, std::pair{"99th pct", 0.99}}) {
      std::string name = "Echo, " + std::to_string(kEchoKeys) + " keys, " + what +
                         ": duo-drop vs " + reference.label;
      if (game.empty() || times.empty()) {
        NotReached(name);
        continue;
      }
      PrintFigure({name, Percentile(game, fraction) * 1e6, Percentile(times, fraction) * 1e6, "us",
                   reference.goal});
    }
  }
}

// Wake-ups of all the program's threads at a prompt once a second of silence has passed: each
// one a context switch.
void WakeUps(PtySession& session, const std::string& prompt, const std::string& driver) {
  session.WaitForQuiet(0.2, 2);
  session.Drain(kSilenceSeconds);
  const long before = session.ContextSwitches();
  const double start = MonotonicSeconds();
  session.Drain(kWakeSeconds);
  PrintFigure(
      {"Wake-ups at the " + prompt + " prompt, SDL " + driver + ", past 1 s of silence vs seconds",
       static_cast<double>(session.ContextSwitches() - before), MonotonicSeconds() - start,
       "wake-ups", "0 per second", "s"});
}

// Types the run's answers into the program as it asks, measuring the CPU the closing sweeps take.
// Returns false when the program did not follow the script.
// With sound, it also counts the wake-ups at the title and the instructions' prompt (the device
// used by a refusal beep), the first pair prompt (used by the first cards' clicks) and the last
// prompt (used by the sweeps), and the peak memory of the whole game.
// `driver` names SDL's audio driver; empty for a game without sound.
bool PlayScript(PtySession& session, const duo::bench::ScriptedRun& run, const std::string& label,
                const std::string& driver, long minimalKb) {
  const bool sound = !driver.empty();
  const std::size_t last = run.answers.size() - 1;
  for (std::size_t i = 0; i <= last; ++i) {
    if (i == 0 && !session.WaitFor(kTitlePrompt, 10)) {
      return false;
    }
    if (i == 1 && !session.WaitFor("READY TO PLAY (Y/N) ? ", 5)) {
      return false;
    }
    if (sound && i <= 1) {
      // Past the longest line a key is refused with a beep, which opens the device; the line is
      // then rubbed out again for the answer.
      session.WaitForQuiet(0.1, 2);
      session.Write(std::string(duo::kMaxLineLength + 1, 'x'));
      WakeUps(session, i == 0 ? "title (after a refusal beep)" : "instructions' (after a beep)",
              driver);
      session.Write(std::string(duo::kMaxLineLength, '\x7f'));
      session.WaitForQuiet(0.1, 5);
    }
    if (sound && i == 2) {
      WakeUps(session, "first pair", driver);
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
      if (sound) {
        WakeUps(session, "\"Another game\"", driver);
        PrintPeak("Peak memory over a whole won game, " + label + " vs minimal ncurses",
                  session.PeakResidentKb(), minimalKb);
      }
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

void ScriptedGames(const std::string& program, long minimalKb) {
  duo::bench::ScriptedRun run = duo::bench::PlayScriptedRun();
  if (run.outcome != "LAST CARD -- WINNER --") {
    NotReached("Scripted game (in process it ended: " + run.outcome + ")");
    return;
  }
  const Command faketime = {"env", "FAKETIME_DONT_FAKE_MONOTONIC=1", "faketime",
                            "-f",  "2026-12-22 12:34:56.50",         program};
  struct Variant {
    std::string label;
    std::string driver;  // SDL's audio driver; empty: --quiet
  };
  for (const Variant& variant : {Variant{"SDL dummy audio", "dummy"},
                                 Variant{"SDL disk audio", "disk"}, Variant{"--quiet", ""}}) {
    Command command = faketime;
    std::vector<std::string> environment = kEnvironment;
    if (variant.driver.empty()) {
      command.push_back("--quiet");
    } else {
      // The disk driver's samples go nowhere; it paces itself as a device would.
      environment.push_back("SDL_AUDIODRIVER=" + variant.driver);
      environment.push_back("SDL_DISKAUDIOFILE=/dev/null");
    }
    PtySession session(command, environment);
    if (!PlayScript(session, run, variant.label, variant.driver, minimalKb)) {
      NotReached("Scripted game, " + variant.label);
      continue;
    }
    if (const char* dump = std::getenv("DUO_DROP_BENCH_DUMP"); dump != nullptr) {
      std::ofstream(std::string(dump) + "-" + (variant.driver.empty() ? "quiet" : variant.driver))
          << session.Output();
    }
    if (variant.driver.empty()) {
      const auto bytes = static_cast<double>(session.BytesRead());
      PrintFigure({"Drawing, whole game: bytes written vs visible changed cells", bytes,
                   static_cast<double>(run.changedCells), "B", "within 1.6 B a cell", "cells"});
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
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <duo-drop> <minimal curses program> <minimal curses echo>\n",
                 argv[0]);
    return 2;
  }
  const std::string program = argv[1];
  const long minimalKb = MinimalPeakKb(argv[2]);
  StartUp(program, argv[2]);
  PeakMemory(program, minimalKb);
  FirstCard(program);
  EchoLatency(program, argv[3]);
  ScriptedGames(program, minimalKb);
  return 0;
}
