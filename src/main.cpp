#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <span>
#include <string>

#include "cli/front_choice.h"
#include "cli/options.h"
#include "cli/standard_output.h"
#include "console/console.h"
#include "plain/plain_front.h"
#include "play/deal_log.h"
#include "record/history_recorder.h"
#include "record/stats_command.h"
#include "sdl_module/module_loader.h"
#include "session/exit_status.h"
#include "session/session.h"
#include "sound/open_speaker.h"
#include "terminal/terminal.h"
#include "window/window_front.h"

namespace {

// One line per game of the run, once the terminal is the shell's again (none after a hang-up:
// the terminal has gone); a failed write ends the program with status 1.
int WriteDealLines(const duo::DealLog& log, int status) {
  if (status == duo::kHangUpStatus) {
    return status;
  }
  return duo::WriteStandardOutput(duo::DealLines(log)) ? status : duo::kFailureStatus;
}

// The record of the run's games, unless --no-record: each finished game went in at its outcome;
// what a signal or a hang-up cut short goes in now, and a record that could not be kept says so
// on stderr, once the terminal is the shell's again.
class RunRecord {
 public:
  explicit RunRecord(const duo::Options& options) {
    if (options.record) {
      recorder_.emplace(duo::HistoryPlaceOfUser());
    }
  }
  duo::GameRecorder* recorder() { return recorder_ ? &*recorder_ : nullptr; }
  void Close(const duo::DealLog& log) {
    if (!recorder_) {
      return;
    }
    recorder_->Finish(log);
    if (auto complaint = recorder_->Complaint()) {
      std::fprintf(stderr, "duo-drop: %s\n", complaint->c_str());
    }
  }

 private:
  std::optional<duo::HistoryRecorder> recorder_;
};

// The window is the SDL module's, loaded only here, so a game in the terminal never loads SDL
// before its first sound. A window tried for want of a terminal that does not open leaves the
// terminal's `refusal` as the answer.
int PlayWindowed(const duo::Options& options, const std::optional<std::string>& refusal) {
  const DuoSdlModule* module = duo::LoadSdlModule(duo::SdlModulePlaces());
  if (module == nullptr) {
    std::fprintf(stderr, "duo-drop: cannot open a window: %s was not found\n", duo::kSdlModuleFile);
    return duo::kFailureStatus;
  }
  duo::DealLog log;
  RunRecord record(options);
  const int status =
      duo::PlayInWindow(*module, options, log, record.recorder(), refusal.value_or(""));
  const int written = WriteDealLines(log, status);
  record.Close(log);
  return written;
}

// The plain front on standard input and output. Input that ends before the run does is said on
// stderr; the game it cut short is kept as not finished, and the status is the terminal's when
// its input ends.
int PlayPlain(const duo::Options& options) {
  duo::PlainFront plain(STDIN_FILENO, STDOUT_FILENO);
  duo::DealLog log;
  RunRecord record(options);
  try {
    const duo::SessionPorts ports{plain.display(), plain.keyboard(), plain.clock(),
                                  [&] {
                                    return plain.Narrated(duo::OpenSpeakerAtFirstSound(
                                        plain.clock(), plain.display(), options.quiet));
                                  },
                                  &plain.events()};
    const int status = duo::RunSession(ports, options, log, record.recorder());
    if (plain.InputEnded()) {
      std::fputs("duo-drop: the input ended before the game did\n", stderr);
    }
    const int written = WriteDealLines(log, status);
    record.Close(log);
    return written;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "duo-drop: %s\n", error.what());
    record.Close(log);
    return duo::kFailureStatus;
  }
}

int Play(const duo::Options& options) {
  auto problem = options.window || options.plain ? std::nullopt : duo::CheckTerminal();
  duo::Surroundings surroundings{isatty(STDIN_FILENO) == 1, isatty(STDOUT_FILENO) == 1,
                                 std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), problem};
  duo::FrontChoice choice = duo::ChooseFront(surroundings, options.window, options.plain);
  if (choice.front == duo::Front::Window && !options.window &&
      duo::LoadSdlModule(duo::SdlModulePlaces()) == nullptr) {
    // A display is named, but the program has no window to open on it.
    surroundings.display = surroundings.waylandDisplay = nullptr;
    choice = duo::ChooseFront(surroundings, false, false);
  }
  if (!choice.notice.empty()) {
    std::fprintf(stderr, "duo-drop: %s\n", choice.notice.c_str());
  }
  if (choice.front == duo::Front::Window) {
    return PlayWindowed(options, problem);
  }
  if (choice.front == duo::Front::Plain) {
    return PlayPlain(options);
  }
  duo::Terminal terminal(options);
  duo::DealLog log;
  RunRecord record(options);
  try {
    terminal.Open();
    // The terminal keeps the audio library's messages off the screen once it is open.
    const duo::SessionPorts ports{terminal.display(), terminal.keyboard(), terminal.clock(), [&] {
                                    return duo::OpenSpeakerAtFirstSound(
                                        terminal.clock(), terminal.display(), options.quiet);
                                  }};
    const int status = duo::RunSession(ports, options, log, record.recorder(),
                                       [&](duo::Console&, int) { terminal.Close(); });
    const int written = WriteDealLines(log, status);
    record.Close(log);
    return written;
  } catch (const std::exception& error) {
    terminal.Close();
    std::fprintf(stderr, "duo-drop: %s\n", error.what());
    // The game it cut short is kept as not finished.
    record.Close(log);
    return duo::kFailureStatus;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::span<const char* const> arguments(argv + 1, argc > 0 ? argc - 1 : 0);
  duo::CommandLine line = duo::ParseCommandLine(arguments, std::getenv("NO_COLOR"));
  switch (line.action) {
    case duo::CommandLine::Action::Play:
      return Play(line.options);
    case duo::CommandLine::Action::Stats:
      return duo::ShowStatistics(stdout, stderr);
    case duo::CommandLine::Action::Fail:
      std::fputs(line.message.c_str(), stderr);
      return line.status;
    default:
      return duo::WriteStandardOutput(line.message) ? line.status : duo::kFailureStatus;
  }
}
