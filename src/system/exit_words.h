#pragma once

// The words a run leaves at its end (the deal lines on standard output, a notice and a complaint
// on standard error), written without blocking past a bound: a terminal or a pipe that takes
// nothing must not hold the program, nor lose its status. The record is kept before them.

#include <string>
#include <string_view>

namespace duo {

// How long the exit words may take, all of them together.
inline constexpr double kExitWordsSeconds = 1.0;

struct BoundedWrite {
  enum class End {
    Written,
    Refused,    // the write failed: `error` says why (EPIPE for a reader gone)
    Stalled,    // nothing more was taken before the deadline
    Signalled,  // an ending signal came: `signal` is the latest
  };
  End end = End::Written;
  int error = 0;
  int signal = 0;
};

// Writes `text` to `fd` until the steady clock (system/system_time.h) reaches `deadline`; a
// regular file is written whole, as it never waits on another program. Gives up at an ending
// signal that comes after `endingsBefore` (system/signals.h's count).
BoundedWrite WriteBefore(int fd, std::string_view text, double deadline, unsigned endingsBefore);

struct ExitWords {
  std::string notice;     // standard error, first ("the input ended before the game did")
  std::string dealLines;  // standard output; none after a hang-up, the terminal being gone
  std::string complaint;  // standard error, last ("no record kept: ...")
};

// Writes the words and gives the run's status then: `status` itself, the status of an ending
// signal that came during them, BrokenPipeStatus() for a reader of the deal lines gone, or 1 when
// they could not be written (said on standard error), unless `status` is already a signal's.
int SayExitWords(const ExitWords& words, int status, double seconds = kExitWordsSeconds);

}  // namespace duo
