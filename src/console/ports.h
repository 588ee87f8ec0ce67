#pragma once

#include <cstdint>

#include "console/screen.h"

namespace duo {

// The Console reaches the terminal, the keyboard, the speaker and the clock only through these
// ports: the real ones live in terminal/ and sound/, fakes for tests in tests/support/.

// Every row of the screen, as Display::ShowRows names rows.
inline constexpr std::uint32_t kAllRows = (1u << kScreenRows) - 1;

// Shows the cell model. Show is called before the program blocks (on a key or a tone) and
// whenever the model must be visible; an implementation redraws only what changed.
class Display {
 public:
  virtual ~Display() = default;
  virtual void Show(const Screen& screen) = 0;
  // Show, told which rows may differ from the screen shown last (bit r - 1 for row r), so that a
  // display with a diff of its own need look at those rows alone. The Console calls this one.
  virtual void ShowRows(const Screen& screen, std::uint32_t /*changedRows*/) { Show(screen); }
  virtual void Bell() = 0;  // the terminal's own bell
  // The number of the deal on the table, for a front to show outside the 80 x 25 cells (a title
  // bar); a front without such a place ignores it.
  virtual void ShowDealNumber(std::uint32_t /*deal*/) {}
};

struct Key {
  enum class Kind {
    Character,  // printable ASCII, in `character`
    Backspace,
    Enter,
    Other,  // anything else: arrows, function keys, control keys, non-ASCII; types nothing
    End,    // input has ended for good (end of file, the terminal went away)
  };
  Kind kind = Kind::Other;
  char character = 0;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Blocks until a key is there. May throw SessionEnd when a signal ends the program.
  virtual Key NextKey() = 0;
  // Forgets the keys typed so far and not yet taken, so that keys typed ahead for one question
  // do not answer the next.
  virtual void DropTypedKeys() {}
};

struct TimeOfDay {
  int hours = 0;       // 0-23
  int minutes = 0;     // 0-59
  int seconds = 0;     // 0-59
  int hundredths = 0;  // 0-99
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Steady time in seconds from an arbitrary start; never jumps with the time of day.
  virtual double Now() = 0;
  // Sleeps until Now() >= t. Never spins. May throw SessionEnd when a signal ends the program.
  virtual void WaitUntil(double t) = 0;
  virtual TimeOfDay TimeOfDayNow() = 0;
};

// A tone on the speaker's timeline, from `start` to `end` in seconds of Speaker::Now().
struct Tone {
  int frequency = 0;
  double start = 0;
  double end = 0;
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  // The time on the timeline that tones are scheduled on (the steady clock, or the samples the
  // audio device has played).
  virtual double Now() = 0;
  // Sleeps until Now() >= t. May throw SessionEnd when a signal ends the program.
  virtual void WaitUntil(double t) = 0;
  // How long before a tone's end the next one must be queued so that no gap is heard.
  virtual double Lead() const { return 0; }
  // Queues a tone; its start is never before the end of the tone queued before it.
  virtual void Start(const Tone& tone) = 0;
  // Drops the sounding tone and any waiting one at once.
  virtual void Stop() = 0;
  // Sounds the bell; returns at once.
  virtual void Bell() = 0;
  // Whether a tone, or the bell, can be heard now. Where it cannot (no device, sound turned off)
  // the Console holds the program for a run of them once, to the same time, when it next shows,
  // reads or sounds something, rather than waking at every tone.
  virtual bool TonesHeard() { return true; }
  virtual bool BellHeard() { return true; }
};

// Thrown by a port when the program must end now (a signal, the terminal gone), and by the
// Console when input has ended; the session (session/session.h) catches it and the program exits
// with `status` (console/exit_status.h).
struct SessionEnd {
  int status = 0;
};

}  // namespace duo
