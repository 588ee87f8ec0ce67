#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "cli/front_choice.h"
#include "cli/options.h"
#include "cli/standard_output.h"
#include "console/console.h"
#include "console/outside_text.h"
#include "plain/plain_front.h"
#include "play/deal_choice.h"
#include "play/deal_log.h"
#include "record/history_recorder.h"
#include "record/stats_command.h"
#include "sdl_module/module_loader.h"
#include "session/exit_status.h"
#include "session/session.h"
#include "sound/open_speaker.h"
#include "system/exit_words.h"
#include "system/standard_descriptors.h"
#include "terminal/terminal.h"
#include "window/window_front.h"

namespace {

// The record of the run's games, unless --no-record: each finished game went in at its outcome;
// what a signal or a hang-up cut short goes in at the end, before any word is written (a
// terminal or a pipe that takes nothing must not lose it), and a record that could not be kept
// says so on stderr, once the terminal is the shell's again.
class RunRecord {
 public:
  explicit RunRecord(const duo::Options& options) {
    if (options.record) {
      recorder_.emplace(duo::HistoryPlaceOfUser());
    }
  }
  duo::GameRecorder* recorder() { return recorder_ ? &*recorder_ : nullptr; }
  // Keeps what is left, and gives the line for stderr, if any.
  std::string Close(const duo::DealLog& log) {
    if (!recorder_) {
      return {};
    }
    recorder_->Finish(log);
    auto complaint = recorder_->Complaint();
    return complaint ? "duo-drop: " + *complaint + "\n" : "";
  }

 private:
  std::optional<duo::HistoryRecorder> recorder_;
};

// What a native front plays: it makes its ports and plays the session on them, every game into
// `log` and to `recorder` (null with --no-record), and returns the run's status; `notice` is a
// line for stderr before the deal lines.
using FrontPlay =
    std::function<int(duo::DealLog& log, duo::GameRecorder* recorder, std::string& notice)>;

// The one run of every native front, around what the front plays: once the front is done, the
// record closed first, then the words within their bound (system/exit_words.h). A failure is said
// on stderr after `onFailure` (the front giving its device back), and the game it cut short is kept
// as not finished.
int RunFront(const duo::Options& options, const FrontPlay& play,
             const std::function<void()>& onFailure = {}) {
  duo::DealLog log;
  RunRecord record(options);
  int status = duo::kSuccessStatus;
  std::string notice;
  try {
    status = play(log, record.recorder(), notice);
  } catch (const std::exception& error) {
    if (onFailure) {
      onFailure();
    }
    // The game it cut short is kept as not finished, before any word is written.
    const std::string complaint = record.Close(log);
    return duo::SayExitWords({"duo-drop: " + std::string(error.what()) + "\n", "", complaint},
                             duo::kFailureStatus);
  }
  const std::string complaint = record.Close(log);
  return duo::SayExitWords({notice, duo::DealLines(log), complaint}, status);
}

// The window is the SDL module's, loaded only here, so a game in the terminal never loads SDL
// before its first sound. A window tried for want of a terminal that does not open leaves the
// terminal's `refusal` as the answer.
int PlayWindowed(const duo::Options& options, const std::optional<std::string>& refusal) {
  std::string why;
  const DuoSdlModule* module = duo::LoadSdlModule(duo::SdlModulePlaces(), &why);
  if (module == nullptr) {
    std::fprintf(stderr, "duo-drop: cannot open a window: %s\n", duo::ShownSafely(why).c_str());
    return duo::kFailureStatus;
  }
  return RunFront(options, [&](duo::DealLog& log, duo::GameRecorder* recorder, std::string&) {
    return duo::PlayInWindow(*module, options, log, recorder, refusal.value_or(""));
  });
}

// The plain front on standard input and output. Input that ends before the run does is said on
// stderr; the status is the terminal's when its input ends.
int PlayPlain(const duo::Options& options) {
  duo::PlainFront plain(STDIN_FILENO, STDOUT_FILENO);
  const auto play = [&](duo::DealLog& log, duo::GameRecorder* recorder, std::string& notice) {
    const duo::SessionPorts ports{
        plain.display(), plain.keyboard(), plain.clock(),
        plain.Narrated(duo::DeviceSpeakerMaker(plain.clock(), plain.display())), &plain.events()};
    const int status = duo::RunSession(ports, options, log, recorder);
    if (plain.InputEnded()) {
      notice = "duo-drop: the input ended before the game did\n";
    }
    return status;
  };
  return RunFront(options, play);
}

// The terminal front, given back to the shell before the deal lines are written.
int PlayInTerminal(const duo::Options& options) {
  duo::Terminal terminal(options);
  const auto play = [&](duo::DealLog& log, duo::GameRecorder* recorder, std::string&) {
    terminal.Open();
    // The terminal keeps the audio library's messages off the screen once it is open.
    const duo::SessionPorts ports{terminal.display(), terminal.keyboard(), terminal.clock(),
                                  duo::DeviceSpeakerMaker(terminal.clock(), terminal.display())};
    return duo::RunSession(ports, options, log, recorder,
                           [&](duo::Console&, int) { terminal.Close(); });
  };
  return RunFront(options, play, [&] { terminal.Close(); });
}

int Play(const duo::Options& options) {
  auto problem = options.window || options.plain ? std::nullopt : duo::CheckTerminal();
  duo::Surroundings surroundings{isatty(STDIN_FILENO) == 1,
                                 isatty(STDOUT_FILENO) == 1,
                                 std::getenv("DISPLAY"),
                                 std::getenv("WAYLAND_DISPLAY"),
                                 problem,
                                 duo::StandardInputIsStream()};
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
  return PlayInTerminal(options);
}

// The chart's bars in block characters where the locale's characters are UTF-8 and --ascii is
// not given.
duo::ChartGlyphs ChartGlyphs(const duo::Options& options) {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  const bool utf8 = codeset != nullptr &&
                    (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  return utf8 && !options.ascii ? duo::ChartGlyphs::Blocks : duo::ChartGlyphs::Hashes;
}

}  // namespace

int main(int argc, char** argv) {
  duo::OpenClosedStandardDescriptors();
  std::span<const char* const> arguments(argv + 1, argc > 0 ? argc - 1 : 0);
  duo::CommandLine line = duo::ParseCommandLine(arguments, std::getenv("NO_COLOR"));
  line.options.today = duo::DayOf(std::time(nullptr));  // for --daily, the day in UTC
  switch (line.action) {
    case duo::CommandLine::Action::Play:
      return Play(line.options);
    case duo::CommandLine::Action::Stats:
      return duo::ShowStatistics(stdout, stderr, ChartGlyphs(line.options));
    case duo::CommandLine::Action::Fail:
      std::fputs(line.message.c_str(), stderr);
      return line.status;
    default:
      return duo::WriteStandardOutput(line.message) ? line.status : duo::kFailureStatus;
  }
}
