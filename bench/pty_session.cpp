#include "pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "monotonic.h"

namespace duo::bench {
namespace {

std::string WithoutBlanks(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (c != ' ') {
      result.push_back(c);
    }
  }
  return result;
}

[[noreturn]] void ExecChild(const std::vector<std::string>& command,
                            const std::vector<std::string>& environment) {
  for (const std::string& entry : environment) {
    putenv(const_cast<char*>(entry.c_str()));
  }
  std::vector<char*> argv;
  for (const std::string& word : command) {
    argv.push_back(const_cast<char*>(word.c_str()));
  }
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  std::perror(argv[0]);
  _exit(127);
}

// The first field of a thread's schedstat: nanoseconds it has run on a CPU.
double ThreadCpuSeconds(const std::string& path) {
  std::ifstream in(path);
  double nanoseconds = 0;
  in >> nanoseconds;
  return nanoseconds * 1e-9;
}

// The parent of a process, from the field after its name in /proc/<pid>/stat.
pid_t ParentOf(const std::string& process) {
  std::ifstream in("/proc/" + process + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) {
    return -1;
  }
  char state = 0;
  int parent = -1;
  std::sscanf(stat.c_str() + nameEnd + 1, " %c %d", &state, &parent);
  return parent;
}

// `root` and every process under it: a wrapper such as faketime may run the program as its child.
std::vector<pid_t> ProcessTree(pid_t root) {
  std::vector<std::pair<pid_t, pid_t>> parents;
  if (DIR* dir = opendir("/proc")) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9') {
        parents.emplace_back(std::atoi(entry->d_name), ParentOf(entry->d_name));
      }
    }
    closedir(dir);
  }
  std::vector<pid_t> tree = {root};
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (const auto& [process, parent] : parents) {
      if (parent == tree[i]) {
        tree.push_back(process);
      }
    }
  }
  return tree;
}

// Calls `visit` with the /proc directory of every thread of the process tree under `root`.
void ForEachThread(pid_t root, const std::function<void(const std::string&)>& visit) {
  for (pid_t process : ProcessTree(root)) {
    const std::string tasks = "/proc/" + std::to_string(process) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) {
      continue;
    }
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] != '.') {
        visit(tasks + "/" + entry->d_name);
      }
    }
    closedir(dir);
  }
}

// The sum of the fields named in `fields` of a /proc status file.
long StatusSum(const std::string& path, const std::vector<std::string>& fields) {
  std::ifstream in(path);
  long total = 0;
  for (std::string line; std::getline(in, line);) {
    for (const std::string& field : fields) {
      if (line.starts_with(field + ":")) {
        total += std::atol(line.c_str() + field.size() + 1);
      }
    }
  }
  return total;
}

}  // namespace

PtySession::PtySession(const std::vector<std::string>& command,
                       const std::vector<std::string>& environment) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    throw std::runtime_error("forkpty failed");
  }
  if (pid_ == 0) {
    ExecChild(command, environment);
  }
}

PtySession::~PtySession() {
  if (!ended_) {
    kill(pid_, SIGTERM);
    WaitForEnd(2.0);
  }
  if (!ended_) {
    kill(pid_, SIGKILL);
  }
  int status = 0;
  waitpid(pid_, &status, 0);
  close(master_);
}

bool PtySession::ReadSome(double timeoutSeconds) {
  if (ended_) {
    return false;
  }
  pollfd fd{master_, POLLIN, 0};
  int ready = poll(&fd, 1, static_cast<int>(timeoutSeconds * 1000));
  if (ready <= 0) {
    return true;
  }
  char buffer[4096];
  ssize_t count = read(master_, buffer, sizeof buffer);
  if (count <= 0) {
    // EIO: the program has closed its side for good.
    ended_ = true;
    return false;
  }
  bytesRead_ += static_cast<std::size_t>(count);
  output_.append(buffer, static_cast<std::size_t>(count));
  for (ssize_t i = 0; i < count; ++i) {
    AddPlain(buffer[i]);
  }
  return true;
}

// Keeps the printable text, dropping escape sequences (CSI, OSC and the like, charset choices).
void PtySession::AddPlain(char c) {
  auto byte = static_cast<unsigned char>(c);
  switch (escape_) {
    case Escape::Start:
      escape_ = c == '['               ? Escape::Csi
                : c == ']' || c == 'P' ? Escape::String
                : c == '(' || c == ')' ? Escape::Charset
                                       : Escape::None;
      return;
    case Escape::Csi:
      if (byte >= 0x40 && byte <= 0x7e) {
        escape_ = Escape::None;
      }
      return;
    case Escape::String:
      if (c == '\a' || c == '\\') {
        escape_ = Escape::None;
      }
      return;
    case Escape::Charset:
      escape_ = Escape::None;
      return;
    case Escape::None:
      break;
  }
  if (c == '\x1b') {
    escape_ = Escape::Start;
  } else if (byte > ' ' && byte != 0x7f) {
    plain_.push_back(c);
  }
}

bool PtySession::WaitFor(std::string_view text, double timeoutSeconds) {
  std::string wanted = WithoutBlanks(text);
  double deadline = MonotonicSeconds() + timeoutSeconds;
  for (;;) {
    std::size_t found = plain_.find(wanted, searchFrom_);
    if (found != std::string::npos) {
      searchFrom_ = found + wanted.size();
      return true;
    }
    double left = deadline - MonotonicSeconds();
    if (left <= 0 || !ReadSome(left)) {
      return false;
    }
  }
}

void PtySession::WaitForQuiet(double quietSeconds, double timeoutSeconds) {
  double deadline = MonotonicSeconds() + timeoutSeconds;
  while (MonotonicSeconds() < deadline) {
    std::size_t before = bytesRead_;
    if (!ReadSome(quietSeconds) || bytesRead_ == before) {
      return;
    }
  }
}

bool PtySession::WaitForEnd(double timeoutSeconds) {
  double deadline = MonotonicSeconds() + timeoutSeconds;
  while (!ended_) {
    double left = deadline - MonotonicSeconds();
    if (left <= 0) {
      return false;
    }
    ReadSome(left);
  }
  return true;
}

void PtySession::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written < 0 && errno != EINTR) {
      throw std::runtime_error("writing to the terminal failed");
    }
    bytes.remove_prefix(written < 0 ? 0 : static_cast<std::size_t>(written));
  }
}

double PtySession::CpuSeconds() const {
  double total = 0;
  ForEachThread(pid_,
                [&](const std::string& task) { total += ThreadCpuSeconds(task + "/schedstat"); });
  return total;
}

long PtySession::ContextSwitches() const {
  long total = 0;
  ForEachThread(pid_, [&](const std::string& task) {
    total += StatusSum(task + "/status", {"voluntary_ctxt_switches", "nonvoluntary_ctxt_switches"});
  });
  return total;
}

long PtySession::PeakResidentKb() const {
  long peak = 0;
  for (pid_t process : ProcessTree(pid_)) {
    peak = std::max(peak, StatusSum("/proc/" + std::to_string(process) + "/status", {"VmHWM"}));
  }
  return peak;
}

bool PtySession::WaitForMore(double timeoutSeconds) {
  const std::size_t before = bytesRead_;
  double deadline = MonotonicSeconds() + timeoutSeconds;
  while (bytesRead_ == before) {
    double left = deadline - MonotonicSeconds();
    if (left <= 0 || !ReadSome(left)) {
      return false;
    }
  }
  return true;
}

void PtySession::Drain(double seconds) {
  double deadline = MonotonicSeconds() + seconds;
  for (double left = seconds; left > 0 && ReadSome(left); left = deadline - MonotonicSeconds()) {
  }
}

}  // namespace duo::bench
