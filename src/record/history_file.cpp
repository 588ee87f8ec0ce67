#include "record/history_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "console/outside_text.h"

namespace duo {
namespace {

// Another program's append takes microseconds, and 200 programs ending games at once all have
// their turn within a few milliseconds; a lock held for a second belongs to a program that is
// stuck, and the game must not wait on it longer.
constexpr double kLockSeconds = 1.0;
constexpr long kFirstLockPauseNanoseconds = 100'000;
constexpr long kLongestLockPauseNanoseconds = 10'000'000;

// strerror's text, which a flush on its own thread may ask for at the same time as the game:
// strerror_r, whichever of its two forms the C library gives.
[[maybe_unused]] const char* ErrorText(int, const char* buffer) {
  return buffer;  // the POSIX form filled the buffer
}
[[maybe_unused]] const char* ErrorText(const char* text, const char*) {
  return text;  // the GNU form may give a text of its own
}

std::string Problem(const std::string& what, const std::string& path) {
  char buffer[256] = "";
  const char* error = ErrorText(strerror_r(errno, buffer, sizeof buffer), buffer);
  return what + " " + ShownSafely(path) + ": " + error;
}

double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A FIFO would hold the program until some other program writes to it, a device gives no end of
// bytes: neither is a record.
std::optional<std::string> RefusedUnlessRegular(int fd, const std::string& what,
                                                const std::string& path) {
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    return Problem(what, path);
  }
  if (!S_ISREG(status.st_mode)) {
    return what + " " + ShownSafely(path) + ": not a regular file";
  }
  return std::nullopt;
}

class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Each missing part of the path, as mkdir -p does; the base directories are private to the
// user, as the base directory rules ask.
std::optional<std::string> MakeDirectories(const std::string& directory) {
  for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
    const std::string part = directory.substr(0, slash);
    if (mkdir(part.c_str(), 0700) == 0) {
      chmod(part.c_str(), 0700);  // whatever the umask: the program must write in what it made
    } else if (errno != EEXIST) {
      return Problem("cannot make", part);
    }
    if (slash == std::string::npos) {
      return std::nullopt;
    }
  }
}

// True when the lock was had; false when another program kept it too long, or it cannot be had
// at all. The pauses grow, so that many programs waiting together do not keep the machine busy.
bool LockBriefly(int fd, int operation) {
  const double deadline = MonotonicSeconds() + kLockSeconds;
  for (long pause = kFirstLockPauseNanoseconds;;
       pause = std::min(2 * pause, kLongestLockPauseNanoseconds)) {
    if (flock(fd, operation | LOCK_NB) == 0) {
      return true;
    }
    if ((errno != EWOULDBLOCK && errno != EINTR) || MonotonicSeconds() >= deadline) {
      return false;
    }
    const timespec wait{0, pause};
    nanosleep(&wait, nullptr);
  }
}

bool EndsCut(int fd) {
  struct stat status {};
  char last = '\n';
  return fstat(fd, &status) == 0 && status.st_size > 0 &&
         pread(fd, &last, 1, status.st_size - 1) == 1 && last != '\n';
}

// Read too, to see whether the last line was left cut; O_NONBLOCK, so that a FIFO in the file's
// place is never waited on (on a regular file it changes nothing).
int OpenForAppend(const std::string& path, bool& created) {
  const int flags = O_RDWR | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd = open(path.c_str(), flags | O_CREAT | O_EXCL, 0644);
  created = fd >= 0;
  struct stat status {};
  if (created && fstat(fd, &status) == 0 && (status.st_mode & 0600) != 0600) {
    // A umask that takes the owner's reading or writing would leave a record its own program
    // can neither add to nor read at the next run; the others' part is the umask's to say.
    fchmod(fd, (status.st_mode & 0777) | 0600);
  }
  if (fd < 0 && errno == EEXIST) {
    fd = open(path.c_str(), flags);
  }
  return fd;
}

// A new file's name must reach the disk too, or a power cut could lose the file.
void SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

// Under the lock, a last line without its line feed is a cut one, closed first.
std::optional<std::string> Append(int fd, const HistoryPlace& place, std::string_view line) {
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
  bool created = false;
  OpenFile file(OpenForAppend(place.file, created));
  if (file.fd() < 0) {
    appended.problem = Problem("cannot open", place.file);
    return appended;
  }
  if ((appended.problem = RefusedUnlessRegular(file.fd(), "cannot open", place.file))) {
    return appended;
  }
  // Without the lock, a last line without its line feed may be another program's append under
  // way (a write of one page and then the next) or a cut one: either guess loses a line (a blank
  // one, or the new one glued to the cut one), so none is made, and the game says so.
  if (!LockBriefly(file.fd(), LOCK_EX)) {
    appended.problem = errno == EWOULDBLOCK || errno == EINTR
                           ? "the record is locked by another program"
                           : Problem("cannot lock", place.file);
    return appended;
  }
  appended.problem = Append(file.fd(), place, line);
  flock(file.fd(), LOCK_UN);
  if (!appended.problem) {
    appended.fd = file.Release();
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

std::optional<std::string> ReadHistory(const std::string& file,
                                       const std::function<void(std::string_view)>& take) {
  OpenFile history(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (history.fd() < 0) {
    return errno == ENOENT ? std::nullopt : std::optional(Problem("cannot read", file));
  }
  if (auto refused = RefusedUnlessRegular(history.fd(), "cannot read", file)) {
    return refused;
  }
  std::optional<std::string> problem;
  bool locked = false;
  char last = '\n';
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(history.fd(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      problem = Problem("cannot read", file);
      break;
    }
    if (got == 0) {
      // The file ends inside a line: another program's append may be under way. Its lock is
      // held for microseconds, and once had, the rest of the line is there to read.
      if (last == '\n' || locked || !(locked = LockBriefly(history.fd(), LOCK_SH))) {
        break;
      }
      continue;
    }
    last = buffer[got - 1];
    take(std::string_view(buffer, static_cast<std::size_t>(got)));
  }
  if (locked) {
    flock(history.fd(), LOCK_UN);
  }
  return problem;
}

}  // namespace duo
