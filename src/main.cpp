#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <span>
#include <string>

#include "cli/front_choice.h"
#include "cli/options.h"
#include "console/console.h"
#include "console/ports.h"
#include "flow/program.h"
#include "play/deal_log.h"
#include "sound/deferred_speaker.h"
#include "sound/open_speaker.h"
#include "terminal/terminal.h"
#include "window/window_front.h"

namespace {

// SIGHUP's status: the terminal has gone, so nothing more is written to it.
constexpr int kHangUpStatus = 129;

// One line per game of the run, once the terminal is the shell's again.
void WriteDealLines(const duo::DealLog& log, int status) {
  if (status == kHangUpStatus) {
    return;
  }
  for (const duo::DealRecord& record : log) {
    std::printf("%s\n", duo::DealLine(record).c_str());
  }
  std::fflush(stdout);
}

bool WindowInstead() {
  return duo::WindowInsteadOfTerminal({isatty(STDIN_FILENO) == 1, isatty(STDOUT_FILENO) == 1,
                                       std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")});
}

#ifdef DUO_DROP_HAVE_SDL
// Without --window, a window that cannot open leaves the terminal's refusal as the answer.
int PlayWindowed(const duo::Options& options, const std::optional<std::string>& problem) {
  duo::DealLog log;
  const int status = duo::PlayInWindow(options, log, problem && !options.window ? *problem : "");
  WriteDealLines(log, status);
  return status;
}
#endif

int Play(const duo::Options& options) {
  auto problem = duo::CheckTerminal();
#ifdef DUO_DROP_HAVE_SDL
  if (options.window || (problem && WindowInstead())) {
    return PlayWindowed(options, problem);
  }
#else
  if (options.window) {
    std::fputs("duo-drop: built without SDL2, so without a window\n", stderr);
    return 1;
  }
#endif
  if (problem) {
    std::fprintf(stderr, "duo-drop: %s\n", problem->c_str());
    return 1;
  }
  duo::Terminal terminal({.ascii = options.ascii, .colour = options.colour});
  try {
    terminal.Open();
    // The terminal keeps the audio library's messages off the screen once it is open.
    duo::DeferredSpeaker speaker(
        [&] { return duo::OpenSpeaker(terminal.clock(), terminal.display(), options.quiet); });
    duo::Console console(terminal.display(), terminal.keyboard(), speaker);
    int status = 0;
    duo::DealLog log;
    try {
      status = duo::RunProgram(console, terminal.clock(), options.deal, log);
    } catch (const duo::SessionEnd& end) {
      status = end.status;
    }
    console.StopTone();
    terminal.Close();
    WriteDealLines(log, status);
    return status;
  } catch (const std::exception& error) {
    terminal.Close();
    std::fprintf(stderr, "duo-drop: %s\n", error.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::span<const char* const> arguments(argv + 1, argc > 0 ? argc - 1 : 0);
  duo::CommandLine line = duo::ParseCommandLine(arguments, std::getenv("NO_COLOR"));
  switch (line.action) {
    case duo::CommandLine::Action::Play:
      return Play(line.options);
    case duo::CommandLine::Action::Fail:
      std::fputs(line.message.c_str(), stderr);
      return line.status;
    default:
      std::fputs(line.message.c_str(), stdout);
      return line.status;
  }
}
