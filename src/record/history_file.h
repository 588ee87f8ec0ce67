#pragma once

// The record of games as a file of the user's state (POSIX): where it lives, the append of one
// line and the reading of the whole. The lines themselves are record/record_line.h's.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace duo {

struct HistoryPlace {
  std::string directory;  // made as needed
  std::string file;
};

// $XDG_STATE_HOME/duo-drop/history, or ~/.local/state/duo-drop/history when XDG_STATE_HOME is
// unset, empty or relative (which the base directory rules say to ignore); nothing when neither
// that nor HOME gives a place.
std::optional<HistoryPlace> FindHistoryPlace(const char* stateHome, const char* home);
// From the environment.
std::optional<HistoryPlace> HistoryPlaceOfUser();

// A line written to the file but perhaps not yet to the disk.
struct Appended {
  std::optional<std::string> problem;  // nothing was written, or not all of it
  int fd = -1;                         // the file, still open when there is no problem
  bool created = false;                // the file is new: its directory is flushed too
};

// Makes the directory as needed and adds `line` (a whole line, line feed included) to the end
// of the file in one write: from then on it outlives the program, however that ends. Another
// program's append is kept apart by an advisory lock, waited for a second at most (a program
// that holds it longer is stuck: no line goes in then, and the problem is "the record is locked
// by another program"). Under the lock, a last line left cut by a write that never ended is
// closed first, so that it spoils only itself. Anything but a regular file (a FIFO, a device) is
// refused, never waited on.
Appended AppendUnflushed(const HistoryPlace& place, std::string_view line);
// Flushes an append to the disk, so that it outlives a power cut too, and closes the file. This
// can take as long as the disk does.
std::optional<std::string> FlushAppended(const HistoryPlace& place, const Appended& appended);
// Both: gives what went wrong, or nothing.
std::optional<std::string> AppendToHistory(const HistoryPlace& place, std::string_view line);

// Reads the file piece by piece into `take`, in memory that does not grow with the file; no file
// is an empty record. Gives what went wrong: anything but a regular file (a FIFO, a device, a
// directory) is refused without being waited on, and a read that fails is said.
std::optional<std::string> ReadHistory(const std::string& file,
                                       const std::function<void(std::string_view)>& take);

}  // namespace duo
