#pragma once

#include <functional>

namespace duo {

// How a wait for the window to open ended.
struct OpeningEnd {
  enum class Kind { Finished, Signalled, TimedOut };
  Kind kind = Kind::Finished;
  int signal = 0;  // the ending signal, for Signalled
};

// Runs `open` on a thread of its own, with every signal blocked there and in the threads it
// starts, and waits for it on this thread, where the signals are seen: an X server that takes
// the connection and never answers holds the open in a read no signal interrupts. An ending
// signal or the deadline gives up on the open, leaving it to the end of the process: `open`
// must then reach only what it owns (shared state, captured by value).
OpeningEnd OpenWithin(double seconds, std::function<void()> open);

}  // namespace duo
