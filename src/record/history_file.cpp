#include "record/history_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace duo {
namespace {

// Another program's append takes microseconds; a lock held longer than this belongs to a
// program that is stuck, and the game must not wait on it.
constexpr int kLockTries = 10;
constexpr long kLockPauseNanoseconds = 500'000;

std::string Problem(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// Each missing part of the path, as mkdir -p does; the base directories are private to the
// user, as the base directory rules ask.
std::optional<std::string> MakeDirectories(const std::string& directory) {
  for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
    const std::string part = directory.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return Problem("cannot make", part);
    }
    if (slash == std::string::npos) {
      return std::nullopt;
    }
  }
}

// True when the lock was had; false when another program kept it too long (the line is then
// written without it: an append of one write still lands whole on a local file system).
bool LockBriefly(int fd, int operation) {
  for (int attempt = 0; attempt < kLockTries; ++attempt) {
    if (flock(fd, operation | LOCK_NB) == 0) {
      return true;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      return false;
    }
    const timespec pause{0, kLockPauseNanoseconds};
    nanosleep(&pause, nullptr);
  }
  return false;
}

bool EndsCut(int fd) {
  struct stat status {};
  char last = '\n';
  return fstat(fd, &status) == 0 && status.st_size > 0 &&
         pread(fd, &last, 1, status.st_size - 1) == 1 && last != '\n';
}

// A new file's name must reach the disk too, or a power cut could lose the file.
void SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

std::optional<std::string> AppendLocked(int fd, const HistoryPlace& place, std::string_view line) {
  std::string whole = EndsCut(fd) ? "\n" : "";
  whole += line;
  const ssize_t written = write(fd, whole.data(), whole.size());
  if (written < 0) {
    return Problem("cannot write", place.file);
  }
  if (static_cast<std::size_t>(written) != whole.size()) {
    errno = ENOSPC;
    return Problem("cannot write", place.file);
  }
  return std::nullopt;
}

}  // namespace

std::optional<HistoryPlace> FindHistoryPlace(const char* stateHome, const char* home) {
  std::string base;
  if (stateHome != nullptr && stateHome[0] == '/') {
    base = stateHome;
  } else if (home != nullptr && home[0] == '/') {
    base = std::string(home) + "/.local/state";
  } else {
    return std::nullopt;
  }
  while (base.size() > 1 && base.back() == '/') {
    base.pop_back();
  }
  const std::string directory = (base == "/" ? "" : base) + "/duo-drop";
  return HistoryPlace{directory, directory + "/history"};
}

std::optional<HistoryPlace> HistoryPlaceOfUser() {
  return FindHistoryPlace(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

Appended AppendUnflushed(const HistoryPlace& place, std::string_view line) {
  Appended appended;
  if ((appended.problem = MakeDirectories(place.directory))) {
    return appended;
  }
  // Read too, to see whether the last line was left cut.
  const int flags = O_RDWR | O_APPEND | O_CLOEXEC | O_NOCTTY;
  bool created = true;
  int fd = open(place.file.c_str(), flags | O_CREAT | O_EXCL, 0644);
  if (fd < 0 && errno == EEXIST) {
    created = false;
    fd = open(place.file.c_str(), flags);
  }
  if (fd < 0) {
    appended.problem = Problem("cannot open", place.file);
    return appended;
  }
  const bool locked = LockBriefly(fd, LOCK_EX);
  appended.problem = AppendLocked(fd, place, line);
  if (locked) {
    flock(fd, LOCK_UN);
  }
  if (appended.problem) {
    close(fd);
  } else {
    appended.fd = fd;
    appended.created = created;
  }
  return appended;
}

std::optional<std::string> FlushAppended(const HistoryPlace& place, const Appended& appended) {
  std::optional<std::string> problem;
  if (fsync(appended.fd) != 0) {
    problem = Problem("cannot write", place.file);
  }
  close(appended.fd);
  if (appended.created) {
    SyncDirectory(place.directory);
  }
  return problem;
}

std::optional<std::string> AppendToHistory(const HistoryPlace& place, std::string_view line) {
  const Appended appended = AppendUnflushed(place, line);
  return appended.problem ? appended.problem : FlushAppended(place, appended);
}

HistoryText ReadHistory(const std::string& file) {
  HistoryText history;
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno != ENOENT) {
      history.problem = Problem("cannot read", file);
    }
    return history;
  }
  // A line being appended right now would look cut; the writer's lock is held for microseconds.
  const bool locked = LockBriefly(fd, LOCK_SH);
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      history.problem = Problem("cannot read", file);
      break;
    }
    if (got == 0) {
      break;
    }
    history.text.append(buffer, static_cast<std::size_t>(got));
  }
  if (locked) {
    flock(fd, LOCK_UN);
  }
  close(fd);
  return history;
}

}  // namespace duo
