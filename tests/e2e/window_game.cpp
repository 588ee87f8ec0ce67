/*
 * Starts the built game as a child process on an X display and drives it from outside with
 * xdotool, xwd and Xlib. The constructor gives the process a fresh folder and its own environment;
 * FindWindow must succeed before any call that names the window, as it alone fills window_.
 * WaitForScreen then compares screenshots with the picture computed from the model, polling until
 * the pixels are equal or the deadline passes.
 */
#include "window_game.h"
#include "support/temp_dir.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace duo::e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPollInterval = std::chrono::milliseconds(30);
// Caps only the list of cells in a failure log; the count printed before it stays the full one.
constexpr int kListedDifferences = 30;

// Makes one shell word of the text. A single quote cannot stand inside single quotes, so each
// closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string Quote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

// Gives back what the command printed, appended by length so that the zero bytes of a window dump
// survive. A command that could not start and one that printed nothing both give an empty string;
// the exit status is dropped.
std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 65536> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
      out.append(buffer.data(), got);
    }
    // Waits for the command to end, so xdotool calls made one after another cannot overtake each
    // other.
    pclose(pipe);
  }
  return out;
}

std::vector<std::string> GameEnvironment(const std::string& display, const std::string& home,
                                         bool fixedTime) {
  // Mesa's shader cache off and any library's cache in the test's folder: a warning of theirs
  // about a cache they cannot write must not reach the game's stderr, which tests compare.
  // PulseAudio's client keeps its runtime files there too.
  std::vector<std::string> environment = {"PATH=/usr/local/bin:/usr/bin:/bin",
                                          "HOME=" + home,
                                          "XDG_CACHE_HOME=" + home + "/cache",
                                          "PULSE_RUNTIME_PATH=" + home + "/pulse",
                                          "MESA_SHADER_CACHE_DISABLE=true",
                                          "LANG=C.UTF-8",
                                          "SDL_AUDIODRIVER=dummy"};
  // The fixed time brings the sanitizers' settings along; without it, SDL's and D-Bus's own
  // allocations kept to the end must not read as the game's leaks either.
  for (std::string& setting :
       fixedTime ? ModelTimeOfDay() : std::vector<std::string>{"ASAN_OPTIONS=detect_leaks=0"}) {
    environment.push_back(std::move(setting));
  }
  // Left out altogether when empty, which is how a test runs the game without a display.
  if (!display.empty()) {
    environment.push_back("DISPLAY=" + display);
  }
  return environment;
}

// The cells in which the screenshot differs from the picture wanted, for the failure log.
std::string Report(const Picture& shot, const Picture& wanted, const ModelRun& model) {
  std::ostringstream out;
  // DifferingCells reads both pictures at the same coordinates, so it may be called only when the
  // sizes are equal.
  if (shot.width != wanted.width || shot.height != wanted.height) {
    out << "the window is " << shot.width << " x " << shot.height << "\n";
  } else {
    const std::vector<std::pair<int, int>> cells = DifferingCells(shot, wanted);
    out << cells.size() << " cells differ from the model screen's picture:";
    for (std::size_t i = 0; i < cells.size() && i < kListedDifferences; ++i) {
      // Real cells count from 1; row 0 occurs only in the pair (0, 0), which stands for pixels
      // outside the picture.
      out << (cells[i].first == 0 ? std::string(" the black around")
                                  : " (" + std::to_string(cells[i].first) + ", " +
                                        std::to_string(cells[i].second) + ")");
    }
    out << "\n";
  }
  out << "model screen:\n" << DescribeScreen(model.screen);
  return out.str();
}

}  // namespace

WindowGame::WindowGame(const WindowLaunch& launch) : display_(launch.display) {
  directory_ = test::MakeTempDirectory("duo-window-e2e");
  std::vector<std::string> arguments = {DUO_DROP_BINARY};
  arguments.insert(arguments.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<std::string> environment = GameEnvironment(display_, directory_, launch.closed == -1);
  environment.insert(environment.end(), launch.environment.begin(), launch.environment.end());
  // Output() reads the stdout file of the run's folder, so a caller that names a file of its own
  // must read that one itself.
  const std::string out = launch.output.empty() ? directory_ + "/stdout" : launch.output;
  const std::string errors = directory_ + "/stderr";
  // A closed descriptor wins over the stream named for it, the broken pipe included; -1 equals
  // none of the three.
  const auto stream = [&launch](int descriptor, const test::Stream& open) {
    return launch.closed == descriptor ? test::kClosed : open;
  };
  // A reader that has gone, for a program that must not die of SIGPIPE.
  process_ = std::make_unique<test::Process>(test::Process::Start{
      .command = {.argv = arguments, .environment = environment, .onlyThisEnvironment = true},
      .in = stream(0, test::kNull),
      .out = stream(1, launch.brokenPipeIgnored ? test::kBrokenPipe : test::FileStream(out)),
      .err = stream(2, test::FileStream(errors)),
      .pipeSignalIgnored = launch.brokenPipeIgnored});
}

WindowGame::~WindowGame() {
  process_.reset();  // killed if it still runs, and reaped
  // With an error code remove_all reports a failure there instead of throwing file system errors
  // out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

// The arguments reach a shell as they stand, so free text must go through Quote first. Errors are
// discarded: a failed call shows only as empty output.
std::string WindowGame::Xdotool(const std::string& arguments) {
  return CommandOutput("DISPLAY=" + display_ + " xdotool " + arguments + " 2>/dev/null");
}

bool WindowGame::FindWindow() {
  const auto deadline = Clock::now() + std::chrono::duration<double>(kDeadlineSeconds);
  while (Clock::now() < deadline) {
    // The pattern matches the start of the title, with or without a deal number after it.
    // Extraction takes the first id printed and fails on empty output, which keeps the loop going.
    std::istringstream found(Xdotool("search --onlyvisible --name '^DUO-DROP'"));
    if (found >> window_) {
      // Type and Press name no window, so their keys go to whichever has the focus.
      Xdotool("windowfocus " + window_);
      return true;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return false;
}

// Gathers plain characters into runs and sends each run with one xdotool call, special keys on
// their own: "25\b\b3" becomes type '25', BackSpace twice, type '3'.
void WindowGame::Type(std::string_view keys) {
  std::string run;
  auto flush = [&] {
    if (!run.empty()) {
      // The -- keeps text that begins with a hyphen from being read as an option.
      Xdotool("type --delay 20 -- " + Quote(run));
      run.clear();
    }
  };
  for (char c : keys) {
    const char* special = c == '\r'   ? "Return"
                          : c == '\n' ? "KP_Enter"
                          : c == '\b' ? "BackSpace"
                                      : nullptr;
    if (special == nullptr) {
      // The bytes of a character outside ASCII are added one by one but reach xdotool together, in
      // one run.
      run += c;
      continue;
    }
    // What was typed before the special key must arrive before it.
    flush();
    Xdotool(std::string("key ") + special);
  }
  flush();
}

// Sends all the keys in a single xdotool command, so a long list arrives as a burst.
void WindowGame::Press(const std::vector<std::string>& names) {
  std::string arguments = "key --delay 20";
  for (const std::string& name : names) {
    arguments += " " + name;
  }
  Xdotool(arguments);
}

// When xwd fails its output is empty, which ParseXwd turns into no picture.
std::optional<Picture> WindowGame::Screenshot() {
  return ParseXwd(
      CommandOutput("DISPLAY=" + display_ + " xwd -silent -id " + window_ + " 2>/dev/null"));
}

void WindowGame::Resize(int width, int height) {
  Xdotool("windowsize --sync " + window_ + " " + std::to_string(width) + " " +
          std::to_string(height));
}

void WindowGame::Close() {
  Display* x = XOpenDisplay(display_.c_str());
  if (x == nullptr) {
    return;
  }
  // Throws if FindWindow has not found a window yet, since an empty string is no number.
  const Window window = std::stoul(window_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server hands the event to the client that created the window,
  // here the game. Closing the connection afterwards flushes the request.
  XSendEvent(x, window, False, NoEventMask, &event);
  XCloseDisplay(x);
}

void WindowGame::Destroy() {
  Xdotool("windowclose " + window_);
}

void WindowGame::Signal(int signal) {
  process_->Signal(signal);
}

std::optional<int> WindowGame::WaitForStatus(double seconds) {
  return process_->Wait(seconds);
}

// A file that does not exist reads as empty; while the program still runs, the text is what it has
// written so far.
std::string WindowGame::ReadFile(const std::string& name) const {
  std::ifstream in(directory_ + "/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string WindowGame::Title() {
  std::string title = Xdotool("getwindowname " + window_);
  while (!title.empty() && title.back() == '\n') {
    title.pop_back();
  }
  return title;
}

testing::AssertionResult WindowGame::WaitForScreen(const ModelRun& model) {
  // The model's run ended at the question (its keys ran out), which hid its cursor; the program
  // waiting there shows it, blinking.
  const bool cursorWanted = model.waiting;
  Screen shown = model.screen;
  shown.cursorVisible = cursorWanted;
  const auto deadline = Clock::now() + std::chrono::duration<double>(kDeadlineSeconds);
  std::optional<Picture> dark;
  std::optional<Picture> lit;
  std::optional<Picture> shot;
  while (Clock::now() < deadline) {
    shot = Screenshot();
    // Both pictures depend on the size alone, so they are rebuilt only when it changes, as it may
    // while a resize is still under way.
    if (shot && (!dark || dark->width != shot->width || dark->height != shot->height)) {
      dark = ExpectedPicture(shown, false, shot->width, shot->height);
      lit = ExpectedPicture(shown, true, shot->width, shot->height);
    }
    // At a question the underline must be seen lit in the cursor's cell, and nowhere else.
    if (shot && shot->pixels == (cursorWanted ? lit : dark)->pixels) {
      return testing::AssertionSuccess();
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  // Judges the last attempt only: earlier screenshots may have succeeded.
  if (!shot) {
    return testing::AssertionFailure() << "no screenshot";
  }
  // Without a question this picture would have matched in the loop, so only a cursor that stayed
  // dark leads here.
  if (shot->pixels == dark->pixels) {
    return testing::AssertionFailure() << "the cursor's underline never showed at the question";
  }
  // Compared with the dark picture, so a cursor caught lit can add its own cell to the list.
  return testing::AssertionFailure() << Report(*shot, *dark, model);
}

}  // namespace duo::e2e
