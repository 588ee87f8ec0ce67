/*
 * Runs the built game in a tmux pane under a real shell and checks what the pane shows against the
 * model. The constructor writes a shell script into a fresh directory, starts the pane and has the
 * shell source that script; the script leaves the pid, the terminal modes, stderr and the exit
 * status there as files. Waiting is done by polling, either the pane's snapshot or those files, up
 * to a deadline. Play adds the keys typed so far, replays them through the model after a step and
 * waits until the pane agrees, so its calls must follow the order in which the keys are typed.
 */
#include "game_terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "required_program.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace duo::e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPollInterval = std::chrono::milliseconds(20);
// Caps the lines in a report, since a wholly wrong 80 x 25 screen has 2000 cells and a cell can
// differ in both character and colour. The full count is still printed first.
constexpr int kListedDifferences = 30;
// The script echoes this as its last step, so seeing it on a line of its own means the files
// before it are written.
constexpr char kShellBack[] = "E2E-SHELL-BACK";

// Protects spaces and dollar signs from the shell. The text must hold no single quote itself,
// since that would end the quoting early.
std::string Quote(const std::string& text) {
  return "'" + text + "'";
}

// The model's time of day as shell assignments.
std::string FixedTimeOfDay() {
  std::string assignments;
  for (const std::string& setting : ModelTimeOfDay()) {
    // Splits at the first equals sign so that the name stays outside the quotes:
    // FAKETIME=2026-12-22 12:34:56.50 becomes FAKETIME='2026-12-22 12:34:56.50', one word to the
    // shell despite its space.
    const std::size_t equals = setting.find('=');
    assignments += (assignments.empty() ? "" : " ") + setting.substr(0, equals + 1) +
                   Quote(setting.substr(equals + 1));
  }
  return assignments;
}

std::vector<std::string> Mismatch(const ModelRun& model, const Snapshot& shot,
                                  const Expectation& expectation) {
  std::vector<std::string> out = Differences(model.screen, shot.grid, expectation);
  // The cursor counts while the model waits for a key and its column lies on the screen; after the
  // program has ended, or with the model's cursor past the last column, just the cells are
  // compared.
  if (model.waiting && model.screen.cursorColumn <= kScreenColumns) {
    if (shot.cursorRow != model.screen.cursorRow ||
        shot.cursorColumn != model.screen.cursorColumn) {
      out.push_back("cursor at row " + std::to_string(shot.cursorRow) + " column " +
                    std::to_string(shot.cursorColumn) + ", want row " +
                    std::to_string(model.screen.cursorRow) + " column " +
                    std::to_string(model.screen.cursorColumn));
    }
    if (!shot.cursorVisible) {
      out.push_back("cursor hidden at a question");
    }
  }
  return out;
}

std::string Report(const std::vector<std::string>& differences, const ModelRun& model,
                   const Snapshot& shot) {
  std::ostringstream out;
  out << differences.size() << " differences from the model screen:\n";
  for (std::size_t i = 0; i < differences.size() && i < kListedDifferences; ++i) {
    out << "  " << differences[i] << '\n';
  }
  out << "model screen:\n"
      << DescribeScreen(model.screen) << "pane (" << shot.grid.columns << " x " << shot.grid.rows
      << ", cursor at row " << shot.cursorRow << " column " << shot.cursorColumn
      << (shot.cursorVisible ? ", shown" : ", hidden") << "):\n"
      << DescribeGrid(shot.grid);
  return out.str();
}

}  // namespace

GameTerminal::GameTerminal(const Launch& launch) {
  RequireProgram("tmux");
  directory_ = test::MakeTempDirectory("duo-e2e");
  WriteRunScript(launch);
  // The pane's own process is the shell (exec), so that closing the terminal waits for the shell
  // itself; it keeps no history file, which it would write as it ends.
  std::string shell = "exec env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=" + directory_ +
                      " TERM=tmux-256color LANG=C.UTF-8 PS1='$ ' HISTFILE= bash --norc --noprofile";
  tmux_.emplace(directory_, shell, kScreenColumns, kScreenRows);
  // The prompt at the very top of the pane shows that the shell is reading. Logging is switched on
  // after it and before the command line is typed, so the log covers the whole run of the game.
  WaitFor([](const Snapshot& shot) { return shot.raw.rfind("$ ", 0) == 0; });
  if (launch.logOutput) {
    tmux_->LogOutput(directory_ + "/pane.bytes");
  }
  Shell(". " + directory_ + "/run.sh");
}

GameTerminal::~GameTerminal() {
  // Closing the pane has to come first and by hand: left to the member's own destructor, it would
  // happen after the directory was removed.
  tmux_.reset();
  // The game may still be writing its files as it ends on the hang-up.
  if (std::ifstream pid{directory_ + "/pid"}; pid) {
    pid_t game = -1;
    if (pid >> game) {
      WaitForExit(game);
    }
  }
  // The error_code form does not throw on a failed removal; an exception leaving a destructor
  // would end the whole test program.
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

void GameTerminal::WriteRunScript(const Launch& launch) const {
  const std::string& d = directory_;
  // PulseAudio's client, where a test picks it, keeps its runtime files in the test's folder
  // rather than in a folder of its own under /tmp.
  std::string environment = FixedTimeOfDay() + " TERM=" + Quote(launch.term) +
                            " LANG=" + Quote(launch.lang) + " SDL_AUDIODRIVER=dummy" +
                            " PULSE_RUNTIME_PATH=" + Quote(d + "/pulse");
  // These come after the defaults on env's command line, where the last assignment of a name wins.
  // A test can thus replace SDL_AUDIODRIVER=dummy with a driver of its own.
  for (const std::string& e : launch.environment) {
    environment += " " + Quote(e);
  }
  std::string arguments;
  for (const std::string& a : launch.arguments) {
    arguments += " " + Quote(a);
  }
  // The inner sh records its own pid and then execs env, which execs the game, so the number in
  // "pid" is the game's. setsid needs -w, or $? would not be the game's status. The status goes to
  // "status.new" and is renamed after "stty-after" is written: whoever sees "status" finds it
  // complete and the modes recorded.
  std::ofstream script(d + "/run.sh");
  // Sourced by the interactive shell, so that the game runs as its own job, alone in the
  // terminal's foreground process group, as when a player starts it.
  script << "stty -a > " << d << "/stty-before\n"
         << (launch.detached ? "setsid -w " : "") << "sh -c 'echo $$ > " << d
         << "/pid; exec \"$@\"' duo-drop env " << environment << " " << DUO_DROP_BINARY << arguments
         << (launch.inputFromNull ? " < /dev/null" : "") << " " << launch.redirection << " 2> " << d
         << "/stderr\n"
         << "echo $? > " << d << "/status.new\n"
         << "stty -a > " << d << "/stty-after\n"
         << "mv " << d << "/status.new " << d << "/status\n"
         << "echo " << kShellBack << "\n";
}

// The pane is looked at before the deadline is checked, so there is at least one capture. `last`
// receives the newest snapshot on a timeout too, which lets callers report what was on the screen.
bool GameTerminal::WaitFor(const std::function<bool(const Snapshot&)>& ready, Snapshot* last,
                           double seconds) {
  auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    Snapshot shot = Capture();
    // Must be evaluated before the snapshot is moved into `last`.
    bool done = ready(shot);
    if (last != nullptr) {
      *last = std::move(shot);
    }
    if (done) {
      return true;
    }
    if (Clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

testing::AssertionResult GameTerminal::WaitForScreen(const ModelRun& model,
                                                     const Expectation& expectation) {
  Snapshot shot;
  if (WaitFor([&](const Snapshot& s) { return Mismatch(model, s, expectation).empty(); }, &shot)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << Report(Mismatch(model, shot, expectation), model, shot);
}

void GameTerminal::Type(std::string_view keys) {
  std::string text;
  // Plain characters are gathered and sent as one text, but must go out before a special key to
  // keep the order: "3\r" sends the text "3", then Enter.
  auto flush = [&] {
    if (!text.empty()) {
      tmux_->SendText(text);
      text.clear();
    }
  };
  for (char c : keys) {
    if (c == '\r' || c == '\n' || c == '\b') {
      flush();
      tmux_->SendKeys({c == '\b' ? "BSpace" : "Enter"});
    } else {
      text.push_back(c);
    }
  }
  flush();
}

bool GameTerminal::WaitForKeysTaken() {
  // O_NOCTTY keeps the pane's terminal from becoming the test process's controlling terminal. The
  // descriptor is used to ask for the count of unread input bytes and takes none of them.
  int fd = open(tmux_->PaneTty().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    return false;
  }
  auto deadline = Clock::now() + std::chrono::duration<double>(kDeadlineSeconds);
  int waiting = 0;
  while (ioctl(fd, TIOCINQ, &waiting) == 0 && waiting > 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(kPollInterval);
  }
  close(fd);
  return waiting == 0;
}

void GameTerminal::Shell(std::string_view line) {
  tmux_->SendText(line);
  tmux_->SendKeys({"Enter"});
}

// The value is the shell's $?, so a game killed by signal n gives 128 + n, for example 130 for
// SIGINT (2).
std::optional<int> GameTerminal::WaitForStatus() {
  std::string path = directory_ + "/status";
  auto deadline = Clock::now() + std::chrono::duration<double>(kDeadlineSeconds);
  while (!std::filesystem::exists(path)) {
    if (Clock::now() > deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return std::stoi(ReadFile("status"));
}

std::optional<int> GameTerminal::GamePid() {
  auto deadline = Clock::now() + std::chrono::duration<double>(kDeadlineSeconds);
  // The shell creates the file before echo writes to it, so its existence is not enough; the line
  // feed shows that the number is complete.
  while (ReadFile("pid").find('\n') == std::string::npos) {
    if (Clock::now() > deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return std::stoi(ReadFile("pid"));
}

// A file that does not exist reads as an empty string, which GamePid relies on while it polls.
std::string GameTerminal::ReadFile(const std::string& name) const {
  std::ifstream in(directory_ + "/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void GameTerminal::RemoveFile(const std::string& name) const {
  std::error_code ignored;
  std::filesystem::remove(directory_ + "/" + name, ignored);
}

testing::AssertionResult GameTerminal::ShellRestored() {
  Snapshot shot;
  bool back = WaitFor(
      [](const Snapshot& s) {
        // The first prompt stands at the start of the capture with no line feed before it, so "\n$
        // " matches a later one, printed once the script is done.
        return s.raw.find(std::string(kShellBack) + "\n") != std::string::npos &&
               s.raw.find("\n$ ") != std::string::npos;
      },
      &shot);
  if (!back) {
    return testing::AssertionFailure() << "the shell did not come back:\n"
                                       << DescribeGrid(shot.grid);
  }
  if (shot.alternateScreen) {
    return testing::AssertionFailure() << "the alternate screen is still on";
  }
  if (!shot.cursorVisible) {
    return testing::AssertionFailure() << "the cursor is still hidden";
  }
  if (shot.keypadApplication) {
    return testing::AssertionFailure() << "the keypad is still in application mode";
  }
  std::string before = ReadFile("stty-before");
  std::string after = ReadFile("stty-after");
  // An empty "before" means that stty recorded nothing, and two empty files must not pass as equal
  // modes.
  if (before.empty() || before != after) {
    return testing::AssertionFailure() << "terminal modes changed.\nbefore:\n"
                                       << before << "after:\n"
                                       << after;
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult Play::Shows() {
  return terminal_.WaitForScreen(Model(), expectation_);
}

testing::AssertionResult Play::Type(std::string_view keys) {
  Send(keys);
  return Settle();
}

void Play::Send(std::string_view keys) {
  // Has to be taken before the keys are added, because Model() replays all of keys_. Settle
  // compares against this screen.
  before_ = Model().screen;
  keys_ += keys;
  terminal_.Type(keys);
}

testing::AssertionResult Play::Settle() {
  ModelRun after = Model();
  // Example: "9\r" with no 9 on the table brings the model back to the same question, so both
  // screens are equal. The pane must then first differ from before_, as it does while the refusal
  // message shows.
  if (Differences(before_, GridOf(after.screen), expectation_).empty()) {
    Snapshot shot;
    bool changed = terminal_.WaitFor(
        [&](const Snapshot& s) { return !Differences(before_, s.grid, expectation_).empty(); },
        &shot);
    if (!changed) {
      return testing::AssertionFailure() << "the pane never changed after the keys\n"
                                         << DescribeGrid(shot.grid);
    }
  }
  return terminal_.WaitForScreen(after, expectation_);
}

testing::AssertionResult Play::PassUntilGameOver() {
  constexpr int kMostQuestions = 60;  // a game asks at most 39 pair questions
  for (int i = 0; i < kMostQuestions; ++i) {
    // Asks the model, not the pane; Type has already made the pane match it. Checking before the
    // key is sent means that a game already over gets no extra ENTER.
    if (ModelShows(Model().screen, 17, 1, "Another game (Y/N) ? ")) {
      return testing::AssertionSuccess();
    }
    if (auto step = Type("\r"); !step) {
      return step;
    }
  }
  return testing::AssertionFailure() << "the model never asked for another game";
}

bool ModelShows(const Screen& screen, int row, int column, std::string_view text) {
  return test::TextAt(screen, row, column, static_cast<int>(text.size())) == text;
}

}  // namespace duo::e2e
