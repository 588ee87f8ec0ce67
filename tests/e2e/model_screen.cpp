/*
 * Produces the screen the game should show and compares it with a terminal pane. RunModel plays
 * the program's own code on a fake clock, display, keyboard and speaker; Differences then walks
 * the resulting screen and the pane cell by cell and returns a line of text per mismatch, an empty
 * list meaning they agree. GridOf turns a model screen into a pane grid, so that one can be
 * compared or printed like the other. ModelTimeOfDay supplies the environment that gives the real
 * program its fixed time through libfaketime.
 */
#include "model_screen.h"

#include <fcntl.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <unistd.h>

#include <sstream>

#include "console/console.h"
#include "flow/program.h"
#include "required_program.h"
#include "support/fakes.h"

namespace duo::e2e {
namespace {

std::string Describe(int row, int column, const std::string& what) {
  std::ostringstream out;
  out << "row " << row << " column " << column << ": " << what;
  return out.str();
}

bool IsVisibleAscii(const std::string& text) {
  return text.size() == 1 && text[0] > ' ' && text[0] < 127;
}

void CompareCharacter(int row, int column, const Cell& want, const PaneCell& got,
                      const Expectation& expectation, std::vector<std::string>& out) {
  if (expectation.asciiStandIns && HasStandIn(want.code)) {
    if (!IsVisibleAscii(got.text)) {
      out.push_back(Describe(row, column,
                             "want a visible ASCII stand-in for code " + std::to_string(want.code) +
                                 ", got '" + got.text + "'"));
    }
    return;
  }
  if (got.text != Glyph(want.code)) {
    out.push_back(Describe(row, column, "want '" + Glyph(want.code) + "', got '" + got.text + "'"));
  }
}

void CompareColours(int row, int column, const Cell& want, const PaneCell& got,
                    const Expectation& expectation, std::vector<std::string>& out) {
  if (!expectation.colours) {
    // Without colours a card face, background 7 in the model, has to appear in reverse video and
    // everything else in normal video.
    bool face = want.background == 7;
    if (got.reverse != face) {
      out.push_back(Describe(row, column, face ? "want reverse video" : "want no reverse video"));
    }
    return;
  }
  SeenColours seen = Seen(got);
  // A space shows no foreground, so a difference there is ignored and the background alone must
  // match.
  bool blank = want.code == ' ';
  if (seen.background != want.background || (!blank && seen.foreground != want.foreground)) {
    out.push_back(Describe(row, column,
                           "want colour " + std::to_string(want.foreground) + " on " +
                               std::to_string(want.background) + ", got " +
                               std::to_string(seen.foreground) + " on " +
                               std::to_string(seen.background)));
  }
}

// libfaketime keeps its state in POSIX shared memory. A process given none makes a semaphore and
// a segment of its own in /dev/shm and removes them only at a normal exit, so that every game a
// signal ends would leave two files behind. The test process makes one pair for all its games,
// which only open it, and removes it at its own exit.
class SharedFakeTime {
 public:
  // The pid in the names keeps test processes that run at the same time apart, and O_EXCL refuses
  // a leftover object of the same name. The semaphore starts at 1, that is, free.
  SharedFakeTime()
      : semaphore_("/duo-faketime-sem-" + std::to_string(getpid())),
        memory_("/duo-faketime-shm-" + std::to_string(getpid())) {
    sem_t* semaphore = sem_open(semaphore_.c_str(), O_CREAT | O_EXCL, 0600, 1);
    const int fd = shm_open(memory_.c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
    // Zeros, larger than the library's few counters.
    made_ = semaphore != SEM_FAILED && fd >= 0 && ftruncate(fd, 4096) == 0;
    // Closing drops this process's handles; the named objects stay until they are unlinked, so the
    // games can open them by name.
    if (semaphore != SEM_FAILED) {
      sem_close(semaphore);
    }
    if (fd >= 0) {
      close(fd);
    }
  }
  ~SharedFakeTime() {
    sem_unlink(semaphore_.c_str());
    shm_unlink(memory_.c_str());
  }
  SharedFakeTime(const SharedFakeTime&) = delete;
  SharedFakeTime& operator=(const SharedFakeTime&) = delete;

  // The setting that hands the pair to the library; none if it could not be made.
  std::string Setting() const {
    // Both names go into one value, separated by a space, so the setting must be quoted when it is
    // put on a shell command line.
    return made_ ? "FAKETIME_SHARED=" + semaphore_ + " " + memory_ : "";
  }

 private:
  std::string semaphore_;
  std::string memory_;
  bool made_ = false;
};

}  // namespace

std::vector<std::string> ModelTimeOfDay() {
  // The library comes with the program, in the faketime package.
  RequireProgram("faketime");
  // Made at the first call and destroyed at the process's normal exit, so later calls hand out the
  // same pair.
  static const SharedFakeTime shared;
  // $LIB is for the dynamic linker to expand and must reach it as written; a shell would replace
  // it with its own variable.
  std::vector<std::string> settings = {"LD_PRELOAD=/usr/$LIB/faketime/libfaketime.so.1",
                                       "FAKETIME=2026-12-22 12:34:56.50",
                                       "FAKETIME_DONT_FAKE_MONOTONIC=1", "TZ=UTC",
                                       "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
  if (std::string setting = shared.Setting(); !setting.empty()) {
    settings.push_back(std::move(setting));
  }
  return settings;
}

// Replays the keys from the start on new fakes at each call, so no state carries over between
// calls. If RunProgram returns, the program has ended by itself; a SessionEnd is recorded as a run
// still waiting at a question.
ModelRun RunModel(std::string_view keys, std::optional<std::uint32_t> firstDeal) {
  test::FakeClock clock;
  test::MemoryDisplay display;
  test::ScriptedKeyboard keyboard;
  keyboard.Type(keys);
  test::RecordingSpeaker speaker(clock);
  Console console(display, keyboard, speaker);
  ModelRun run;
  try {
    run.status = RunProgram(console, clock, firstDeal, run.log);
  } catch (const SessionEnd& end) {
    run.waiting = true;
    run.status = end.status;
  }
  // Read after the try block, since the screen is wanted whichever way the run stopped.
  run.screen = console.View();
  return run;
}

// Maps the code page 437 suits and half blocks to UTF-8. Other codes become a single byte, which
// equals the pane's text for ASCII codes.
std::string Glyph(std::uint8_t code) {
  switch (code) {
    case 3:
      return "\u2665";
    case 4:
      return "\u2666";
    case 5:
      return "\u2663";
    case 6:
      return "\u2660";
    case 221:
      return "\u258c";
    case 222:
      return "\u2590";
    default:
      return std::string(1, static_cast<char>(code));
  }
}

bool HasStandIn(std::uint8_t code) {
  return (code >= 3 && code <= 6) || code == 221 || code == 222;
}

std::vector<std::string> Differences(const Screen& model, const PaneGrid& pane,
                                     const Expectation& expectation) {
  std::vector<std::string> out;
  // A pane of another size yields this one difference, because the loops below read all 25 rows
  // and 80 columns of it.
  if (pane.rows != kScreenRows || pane.columns != kScreenColumns) {
    out.push_back("pane is " + std::to_string(pane.columns) + " x " + std::to_string(pane.rows));
    return out;
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& want = model.At(row, column);
      const PaneCell& got = pane.At(row, column);
      CompareCharacter(row, column, want, got, expectation, out);
      CompareColours(row, column, want, got, expectation, out);
    }
  }
  return out;
}

// Rows and columns count from 1 on both sides, so cells are copied without an offset.
PaneGrid GridOf(const Screen& screen) {
  PaneGrid grid{kScreenRows, kScreenColumns,
                std::vector<PaneCell>(static_cast<std::size_t>(kScreenRows * kScreenColumns))};
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      grid.At(row, column) = PaneCell{Glyph(cell.code), cell.foreground, cell.background};
    }
  }
  return grid;
}

std::string DescribeScreen(const Screen& screen) {
  std::ostringstream out;
  out << DescribeGrid(GridOf(screen)) << "cursor at row " << screen.cursorRow << " column "
      << screen.cursorColumn << '\n';
  return out.str();
}

}  // namespace duo::e2e
