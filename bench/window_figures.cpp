// The window front on an X server of the bench's own (Xvfb, 1024 x 768, no window manager):
// the time to draw a changed frame, the CPU it takes at a prompt, and the time from a key event
// to the changed pixels; on one of 1280 x 960, what the blinking cursor costs at a prompt on
// either renderer, beside a minimal SDL program blinking a cell; the window's start (its first
// frame, memory and threads) beside bench_minimal_sdl's; the peak memory of a window resized to
// 16000 x 12000 beside one resized to 3840 x 2160. Usage:
// bench_window_figures <duo-drop> <bench_minimal_sdl> [start]
// where `start` measures the window's start alone.
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "e2e/xvfb_server.h"
#include "figure.h"
#include "game_script.h"
#include "monotonic.h"
#include "process_stats.h"
#include "raster/canvas.h"
#include "raster/placement.h"
#include "sdl_module/module_loader.h"
#include "support/process.h"
#include "window/window_device.h"
#include "window/window_loop.h"

namespace {

using duo::bench::Figure;
using duo::bench::Median;
using duo::bench::MonotonicSeconds;
using duo::bench::PrintFigure;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kFrames = 200;
constexpr int kKeys = 40;
constexpr int kStarts = 7;
constexpr double kIdleSeconds = 5.0;
constexpr double kSixtyHertzFrame = 1.0 / 60;
constexpr int kBlinkWidth = 1280;
constexpr int kBlinkHeight = 960;
constexpr double kBlinkSeconds = 10.0;
constexpr int kBlinkMilliseconds = 114;  // 8/70 s: the cursor's half period
// Where the title prompt's answer is echoed: row 20, column 27.
constexpr int kEchoRow = 20;
constexpr int kEchoColumn = 27;

// Seconds a Show takes, alternating between two screens.
double ShowSeconds(duo::WindowLoop& loop, const duo::Screen& a, const duo::Screen& b) {
  // Showing `a` before the clock starts makes the first timed frame, `b`, a real change. The loop
  // then goes b, a, b, a, so no frame repeats the one before it and each has the same difference
  // to draw.
  loop.Show(a);
  const double start = MonotonicSeconds();
  for (int frame = 0; frame < kFrames; ++frame) {
    loop.Show(frame % 2 == 0 ? b : a);
  }
  return (MonotonicSeconds() - start) / kFrames;
}

// Average seconds for a canvas to go from one screen to the other, alternating as ShowSeconds does
// but with no window, so scaling and sending are left out.
double CanvasSeconds(const duo::Screen& a, const duo::Screen& b) {
  duo::raster::Canvas canvas;
  canvas.Draw(a, false);
  const double start = MonotonicSeconds();
  for (int frame = 0; frame < kFrames; ++frame) {
    canvas.Draw(frame % 2 == 0 ? b : a, false);
  }
  return (MonotonicSeconds() - start) / kFrames;
}

// Average seconds to render the whole picture, the yardstick for CanvasSeconds. The buffer is
// allocated before the clock starts, so only the rendering is timed.
double RenderSeconds(const duo::Screen& screen) {
  std::vector<std::uint8_t> rgba(duo::raster::kImageBytes);
  const double start = MonotonicSeconds();
  for (int frame = 0; frame < kFrames; ++frame) {
    duo::raster::RenderScreen(screen, frame % 2 == 0, rgba);
  }
  return (MonotonicSeconds() - start) / kFrames;
}

void FrameFigures() {
  const std::vector<duo::Screen> screens = duo::bench::FirstScreens();
  if (screens.size() < 4) {
    PrintFigure({"Window frame: not measured (the scripted game ended early)", 0, 1, "-", "-"});
    return;
  }
  const duo::Screen& title = screens[0];
  const duo::Screen& threeCards = screens[2];
  const duo::Screen& fourCards = screens[3];
  PrintFigure({"Window drawing, a card placed: Canvas redraw vs the whole picture rendered",
               CanvasSeconds(threeCards, fourCards) * 1e6, RenderSeconds(fourCards) * 1e6, "us",
               "a fraction"});
  const DuoSdlModule* module = duo::LoadSdlModule({DUO_DROP_SDL_MODULE_PATH});
  std::optional<duo::WindowDevice> window;
  try {
    if (module != nullptr) {
      window.emplace(*module);
    }
  } catch (const std::runtime_error&) {
  }
  if (!window) {
    PrintFigure({"Window frame: not measured (no video)", 0, 1, "-", "-"});
    return;
  }
  {
    duo::WindowLoop loop(*window);
    PrintFigure(
        {"Window frame, a card placed: Show (draw, scaling, changed pixels sent) vs 60 Hz frame",
         ShowSeconds(loop, threeCards, fourCards) * 1e3, kSixtyHertzFrame * 1e3, "ms",
         "far below 1"});
    PrintFigure(
        {"Window frame, title to table: Show (draw, scaling, changed pixels sent) vs 60 Hz frame",
         ShowSeconds(loop, title, fourCards) * 1e3, kSixtyHertzFrame * 1e3, "ms", "below 1"});
  }
}

// The program with its standard streams on /dev/null and no sound device.
std::unique_ptr<duo::test::Process> Start(const std::vector<std::string>& command) {
  return std::make_unique<duo::test::Process>(duo::test::Process::Start{
      .command = {.argv = command, .environment = {"SDL_AUDIODRIVER=dummy"}},
      .out = duo::test::kNull,
      .err = duo::test::kNull});
}

void Stop(duo::test::Process& process) {
  process.Stop(SIGTERM);
}

// Ends a child and waits for it without a time limit, so it is reaped and gone before the next
// measurement begins.
void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// A top-level window named `name`: without a window manager, a child of the root.
std::optional<Window> FindWindow(Display* x, const char* name, double seconds) {
  const double deadline = MonotonicSeconds() + seconds;
  // A program needs a moment to map its window, so the tree is queried again every 20 ms until the
  // name turns up or the time is over.
  while (MonotonicSeconds() < deadline) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count);
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
      char* title = nullptr;
      if (XFetchName(x, children[i], &title) != 0 && title != nullptr) {
        // rfind from position 0 can match only at the start, so "DUO-DROP 2" would be accepted for
        // "DUO-DROP" but "My DUO-DROP" would not.
        if (std::string(title).rfind(name, 0) == 0) {
          found = children[i];
        }
        XFree(title);
      }
    }
    XFree(children);
    if (found) {
      return found;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

// The echo cell's glyph rows (its underline left out) in the window's pixels.
XRectangle EchoArea(Display* x, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(x, window, &attributes);
  const auto place = duo::raster::FitPicture(attributes.width, attributes.height);
  // Multiplying before dividing keeps the integer arithmetic exact enough: in a picture twice the
  // image's width, px 101 lands 202 pixels right of place.x.
  const auto scaleX = [&](int px) { return place.x + px * place.width / duo::raster::kImageWidth; };
  const auto scaleY = [&](int py) {
    return place.y + py * place.height / duo::raster::kImageHeight;
  };
  // Rows and columns count from 1, so column 27 starts after 26 cells and row 20 after 19.
  const int left = (kEchoColumn - 1) * duo::raster::kCellWidth;
  const int top = (kEchoRow - 1) * duo::raster::kCellHeight;
  const int x0 = scaleX(left);
  const int y0 = scaleY(top + 2);
  // Width and height are differences between scaled edges, so they agree with where the
  // neighbouring pixels begin. The lower edge stays above the cursor, whose blinking would
  // otherwise look like a typed letter.
  return {static_cast<short>(x0), static_cast<short>(y0),
          static_cast<unsigned short>(scaleX(left + duo::raster::kCellWidth) - x0),
          static_cast<unsigned short>(scaleY(top + duo::raster::kCursorTop - 1) - y0)};
}

// Tells whether any pixel of the area is not black, stopping at the first one found. Only the low
// 24 bits count, which leaves out padding or alpha above the colour. An image that cannot be
// fetched counts as dark.
bool AreaLit(Display* x, Window window, const XRectangle& area) {
  XImage* image = XGetImage(x, window, area.x, area.y, area.width, area.height, AllPlanes, ZPixmap);
  if (image == nullptr) {
    return false;
  }
  bool lit = false;
  for (int py = 0; py < area.height && !lit; ++py) {
    for (int px = 0; px < area.width && !lit; ++px) {
      lit = (XGetPixel(image, px, py) & 0xFFFFFF) != 0;
    }
  }
  XDestroyImage(image);
  return lit;
}

// Median seconds from a key event sent through XTEST to the echo cell's pixels changing: 'y'
// lights it, Backspace clears it again.
double KeyToPixels(Display* x, Window window) {
  // XTEST keys go to the window with the focus, and there is no window manager here to give it
  // one.
  XSetInputFocus(x, window, RevertToParent, CurrentTime);
  const XRectangle area = EchoArea(x, window);
  std::vector<double> times;
  for (int key = 0; key < 2 * kKeys; ++key) {
    // Even turns type and odd turns erase, so 80 events give 40 of each and every turn starts from
    // the state the previous one left.
    const bool typing = key % 2 == 0;
    const KeyCode code = XKeysymToKeycode(x, typing ? XK_y : XK_BackSpace);
    const double start = MonotonicSeconds();
    XTestFakeKeyEvent(x, code, True, 0);
    XTestFakeKeyEvent(x, code, False, 0);
    XFlush(x);
    const double deadline = start + 2;
    // There is no sleep between checks, because its length would be added to the latency. Each
    // check is itself a round trip to the server, a cost that the game and the minimal client both
    // bear.
    while (AreaLit(x, window, area) != typing && MonotonicSeconds() < deadline) {
    }
    // A key that shows no change is recorded as about 2 s; the median keeps a few of these from
    // moving the figure.
    times.push_back(MonotonicSeconds() - start);
  }
  return Median(times);
}

// The least an X client can do for a key: fill or clear the same area at once.
[[noreturn]] void MinimalClient() {
  // The child opens a connection of its own, since an Xlib connection cannot be shared across a
  // fork.
  Display* x = XOpenDisplay(nullptr);
  const Window window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, kScreenWidth,
                                            kScreenHeight, 0, 0, BlackPixel(x, 0));
  XStoreName(x, window, "MINIMAL");
  XSelectInput(x, window, KeyPressMask);
  XMapWindow(x, window);
  GC gc = XCreateGC(x, window, 0, nullptr);
  // The area comes from the function KeyToPixels uses, so what is filled here is what is watched
  // there.
  const XRectangle area = EchoArea(x, window);
  for (;;) {
    XEvent event;
    XNextEvent(x, &event);
    if (event.type == KeyPress) {
      // Any key but Backspace lights the area, which is enough for the two keys KeyToPixels sends.
      const bool typing = XLookupKeysym(&event.xkey, 0) != XK_BackSpace;
      XSetForeground(x, gc, typing ? WhitePixel(x, 0) : BlackPixel(x, 0));
      XFillRectangles(x, window, gc, const_cast<XRectangle*>(&area), 1);
      XFlush(x);
    }
  }
}

void ProgramFigures(const std::string& program) {
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) {
    PrintFigure({"Window CPU and key latency: not measured (no X display)", 0, 1, "-", "-"});
    return;
  }
  const auto game = Start({program, "--window"});
  const std::optional<Window> window = FindWindow(x, "DUO-DROP", 10);
  if (!window) {
    PrintFigure({"Window CPU and key latency: not reached (no window)", 0, 1, "-", "-"});
    Stop(*game);
    return;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));  // the title prompt is up and still
  const double cpu = duo::bench::TreeCpuSeconds(game->Pid());
  const double start = MonotonicSeconds();
  std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));
  PrintFigure({"CPU / wall, 5 s at the title prompt in a window (the cursor blinking)",
               duo::bench::TreeCpuSeconds(game->Pid()) - cpu, MonotonicSeconds() - start, "s",
               "~0 but the blink"});
  const double measured = KeyToPixels(x, *window);
  Stop(*game);

  const pid_t minimal = fork();
  if (minimal == 0) {
    MinimalClient();
  }
  const std::optional<Window> plain = FindWindow(x, "MINIMAL", 10);
  const double reference = plain ? KeyToPixels(x, *plain) : 0;
  Stop(minimal);
  PrintFigure({"Key to presented pixels in a window, duo-drop vs a minimal Xlib client",
               measured * 1e6, reference * 1e6, "us", "within a small factor"});
  XCloseDisplay(x);
}

// The program's peak memory with its window resized to width x height and shown there; 0 when
// no window came.
long PeakKbAtSize(Display* x, const std::string& program, int width, int height) {
  const auto game = Start({program, "--window", "--deal", "42", "--no-record"});
  const std::optional<Window> window = FindWindow(x, "DUO-DROP", 10);
  long peak = 0;
  if (window) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    XResizeWindow(x, *window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(x, False);
    std::this_thread::sleep_for(std::chrono::seconds(3));  // drawn whole at the new size
    peak = duo::bench::TreePeakResidentKb(game->Pid());
  }
  Stop(*game);
  return peak;
}

// Past a 4K screen's size the picture is held at that size and, on X11, sent to the window in
// bands: a far larger window needs no buffer of its size in the program.
void MemoryFigures(const std::string& program) {
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) {
    PrintFigure({"Window peak memory: not measured (no X display)", 0, 1, "-", "-"});
    return;
  }
  const long fourK = PeakKbAtSize(x, program, 3840, 2160);
  const long huge = PeakKbAtSize(x, program, 16000, 12000);
  XCloseDisplay(x);
  if (fourK == 0 || huge == 0) {
    PrintFigure({"Window peak memory: not reached (no window)", 0, 1, "-", "-"});
    return;
  }
  PrintFigure({"Window peak memory, resized to 16000 x 12000 vs to 3840 x 2160", double(huge),
               double(fourK), "kB", "within 1.5 x"});
}

// Whether the middle band of the window (the title screen's lines) shows a lit pixel.
bool BandLit(Display* x, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(x, window, &attributes) == 0 || attributes.map_state != IsViewable) {
    return false;
  }
  const XRectangle band{0, static_cast<short>(attributes.height / 4),
                        static_cast<unsigned short>(attributes.width),
                        static_cast<unsigned short>(attributes.height / 2)};
  return AreaLit(x, window, band);
}

struct Opening {
  double firstFrame = 0;  // seconds from fork to the first lit pixel
  long peakKb = 0;        // a second later
  int threads = 0;
};

int Threads(pid_t pid) {
  int threads = 0;
  std::error_code error;
  for (const auto& task [[maybe_unused]] :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    ++threads;
  }
  return threads;
}

// `command` started, its window looked for every millisecond and its first frame waited for.
std::optional<Opening> MeasureStart(Display* x, const std::vector<std::string>& command,
                                    const char* name) {
  const double start = MonotonicSeconds();
  const auto process = Start(command);
  const pid_t pid = process->Pid();
  std::optional<Window> window;
  while (!window && MonotonicSeconds() < start + 10) {
    window = FindWindow(x, name, 0.001);
  }
  while (window && !BandLit(x, *window) && MonotonicSeconds() < start + 10) {
  }
  const double firstFrame = MonotonicSeconds() - start;
  std::optional<Opening> measured;
  if (window && firstFrame < 10) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    measured = Opening{firstFrame, duo::bench::TreePeakResidentKb(pid), Threads(pid)};
  }
  Stop(*process);
  return measured;
}

// The window's start on this Xvfb (no GPU), against a minimal SDL program's, taken in turn.
void StartFigures(const std::string& program, const std::string& minimal) {
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) {
    PrintFigure({"Window start: not measured (no X display)", 0, 1, "-", "-"});
    return;
  }
  std::vector<double> game, reference;
  std::optional<Opening> gameLast, referenceLast;
  for (int run = 0; run < kStarts; ++run) {
    gameLast = MeasureStart(x, {program, "--window", "--no-record"}, "DUO-DROP");
    referenceLast = MeasureStart(x, {minimal}, "MINIMAL");
    if (!gameLast || !referenceLast) {
      PrintFigure({"Window start: not measured (no window)", 0, 1, "-", "-"});
      XCloseDisplay(x);
      return;
    }
    game.push_back(gameLast->firstFrame);
    reference.push_back(referenceLast->firstFrame);
  }
  PrintFigure(
      {"Window start: fork to the first frame's pixels, duo-drop vs a minimal SDL program "
       "(median of 7)",
       Median(game) * 1e3, Median(reference) * 1e3, "ms", "at most 1.5 x"});
  PrintFigure({"Window start: peak memory at the title, duo-drop vs a minimal SDL program",
               static_cast<double>(gameLast->peakKb), static_cast<double>(referenceLast->peakKb),
               "kB", "at most 2 x"});
  PrintFigure({"Window start: threads at the title, duo-drop vs a minimal SDL program",
               static_cast<double>(gameLast->threads), static_cast<double>(referenceLast->threads),
               "", "no more"});
  XCloseDisplay(x);
}

// The least an SDL program does for a blinking cursor: a cell-sized rectangle lit and cleared
// at the cursor's pace on the window's own surface, only that rectangle sent to the server.
[[noreturn]] void MinimalSdlBlinker() {
  // Keeps SDL from putting an accelerated renderer behind the window surface, so the rectangle is
  // sent straight from memory.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Init(SDL_INIT_VIDEO);
  SDL_Window* window = SDL_CreateWindow("MINIMAL", 0, 0, kBlinkWidth, kBlinkHeight, 0);
  SDL_Rect cell{400, 600, 14, 4};
  bool lit = false;
  for (;;) {
    SDL_Event event;
    // An event restarts the wait, and only a full 114 ms without one ends the loop and flips the
    // cell. Undisturbed, that makes about 8.8 flips a second.
    while (SDL_WaitEventTimeout(&event, kBlinkMilliseconds) != 0) {
    }
    // Fetched anew for each blink, because SDL makes the old surface invalid when the window is
    // resized.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    lit = !lit;
    SDL_FillRect(surface, &cell, lit ? SDL_MapRGB(surface->format, 170, 170, 170) : 0);
    SDL_UpdateWindowSurfaceRects(window, &cell, 1);
  }
}

struct Idle {
  double cpu = 0;      // of one core
  double wakeups = 0;  // a second
};

// Samples a process tree's counters at both ends of a sleep and divides by the time between. With
// 0.02 s of CPU over 10 s, cpu is 0.002, which BlinkFigures prints as 0.2 %.
Idle MeasureIdle(pid_t pid) {
  std::this_thread::sleep_for(std::chrono::seconds(1));  // the window is up and still
  const double cpu = duo::bench::TreeCpuSeconds(pid);
  const long switches = duo::bench::TreeContextSwitches(pid);
  const double start = MonotonicSeconds();
  std::this_thread::sleep_for(std::chrono::duration<double>(kBlinkSeconds));
  // The measured time is used instead of kBlinkSeconds, since a sleep may last longer than asked.
  const double wall = MonotonicSeconds() - start;
  return {(duo::bench::TreeCpuSeconds(pid) - cpu) / wall,
          static_cast<double>(duo::bench::TreeContextSwitches(pid) - switches) / wall};
}

// The game at its title prompt, on the renderer SDL_RENDER_DRIVER names (none: the default).
std::optional<Idle> GameIdle(Display* x, const std::string& program, const char* renderer) {
  if (renderer != nullptr) {
    setenv("SDL_RENDER_DRIVER", renderer, 1);
  }
  const auto game = Start({program, "--window"});
  unsetenv("SDL_RENDER_DRIVER");
  std::optional<Idle> idle;
  if (FindWindow(x, "DUO-DROP", 10)) {
    idle = MeasureIdle(game->Pid());
  }
  Stop(*game);
  return idle;
}

void BlinkFigures(const std::string& program) {
  duo::e2e::XvfbServer server(kBlinkWidth, kBlinkHeight);
  Display* x = server.display().empty() ? nullptr : XOpenDisplay(server.display().c_str());
  if (x == nullptr) {
    PrintFigure({"Blink figures: not measured (Xvfb did not start)", 0, 1, "-", "-"});
    return;
  }
  // Must come before the fork and before GameIdle, as the children find this larger server through
  // DISPLAY.
  setenv("DISPLAY", server.display().c_str(), 1);
  const pid_t minimal = fork();
  if (minimal == 0) {
    MinimalSdlBlinker();
  }
  const bool shown = FindWindow(x, "MINIMAL", 10).has_value();
  // Measured once and used for both renderers. If the window never showed, the zeros are not
  // printed, because the loop below checks `shown` first.
  const Idle reference = shown ? MeasureIdle(minimal) : Idle{};
  Stop(minimal);
  struct Renderer {
    const char* name;
    const char* hint;
    const char* goal;
  };
  for (const Renderer& renderer :
       {Renderer{"default renderer", nullptr, "at most 0.3 %"},
        Renderer{"SDL_RENDER_DRIVER=software", "software", "at most 1 %"}}) {
    const std::optional<Idle> idle = GameIdle(x, program, renderer.hint);
    if (!idle || !shown) {
      PrintFigure({std::string("Blink at a prompt: not measured (no window), ") + renderer.name, 0,
                   1, "-", "-"});
      continue;
    }
    const std::string at = std::string("Blink at the title prompt, 1280 x 960, ") + renderer.name;
    PrintFigure({at + ": CPU, duo-drop vs a minimal SDL program blinking a cell", idle->cpu * 100,
                 reference.cpu * 100, "% of a core", renderer.goal});
    PrintFigure({at + ": wake-ups, duo-drop vs a minimal SDL program blinking a cell",
                 idle->wakeups, reference.wakeups, "/s", "near 1"});
  }
  XCloseDisplay(x);
}

}  // namespace

int main(int argc, char** argv) {
  const bool startAlone = argc == 4 && std::string(argv[3]) == "start";
  if (argc != 3 && !startAlone) {
    std::fprintf(stderr, "usage: %s <duo-drop> <minimal SDL program> [start]\n", argv[0]);
    return 2;
  }
  duo::e2e::XvfbServer server(kScreenWidth, kScreenHeight);
  if (server.display().empty()) {
    PrintFigure({"Window figures: not measured (Xvfb did not start)", 0, 1, "-", "-"});
    return 0;
  }
  setenv("DISPLAY", server.display().c_str(), 1);
  if (startAlone) {
    StartFigures(argv[1], argv[2]);
    return 0;
  }
  FrameFigures();
  StartFigures(argv[1], argv[2]);
  ProgramFigures(argv[1]);
  MemoryFigures(argv[1]);  // before the blink's own server takes DISPLAY
  BlinkFigures(argv[1]);
  return 0;
}
