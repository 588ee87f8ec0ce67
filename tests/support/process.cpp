/*
 * Forks and execs a program with its standard streams on pipes, files or /dev/null, then feeds,
 * reads and reaps it within deadlines. The constructor makes the exec words and pipes before the
 * fork; the child connects its streams and execs, while the parent keeps just its own ends.
 * Reading goes through ReadSome, which gathers into out_ or err_, and Line and ReadToEnd build on
 * it. Wait sets reaped_, after which the pid is signalled no more. Starting a Process leaves
 * SIGPIPE ignored in the whole calling process.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace duo::test {
namespace {

using Clock = std::chrono::steady_clock;

// The pointers aim into `words`, so they hold only while those strings stay alive and unchanged;
// the closing null is how exec finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) {
    pointers.push_back(word.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

std::string NameOf(const std::string& setting) {
  return setting.substr(0, setting.find('='));
}

// This process's environment with the command's settings over it, less its unset names.
std::vector<std::string> Environment(const Command& command) {
  if (command.onlyThisEnvironment) {
    return command.environment;
  }
  std::vector<std::string> settings;
  // An inherited HOME=/a is dropped when the command sets HOME=/b, so the old value cannot hide
  // the new one. `unset` does not touch the command's own settings.
  const auto replaced = [&](const std::string& setting) {
    const std::string name = NameOf(setting);
    return std::ranges::find(command.unset, name) != command.unset.end() ||
           std::ranges::any_of(command.environment,
                               [&](const std::string& own) { return NameOf(own) == name; });
  };
  for (char** setting = environ; *setting != nullptr; ++setting) {
    if (!replaced(*setting)) {
      settings.emplace_back(*setting);
    }
  }
  settings.insert(settings.end(), command.environment.begin(), command.environment.end());
  return settings;
}

Clock::time_point After(double seconds) {
  return Clock::now() +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // poll takes a negative time as no limit, so a deadline already past must give 0.
  return static_cast<int>(std::max<long>(left.count(), 0));
}

struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe MakePipe() {
  int ends[2];
  // Close-on-exec keeps the spare ends out of the program: holding a write end of its own standard
  // input, it would never see that input end.
  if (pipe2(ends, O_CLOEXEC) != 0) {
    throw std::runtime_error("no pipe for a child process");
  }
  return {ends[0], ends[1]};
}

void CloseFd(int& fd) {
  if (fd >= 0) {
    close(fd);
    fd = -1;
  }
}

// In the child: standard stream `target` as `stream` says, `pipeEnd` being its end of a pipe.
void Connect(const Stream& stream, int target, int pipeEnd) {
  int fd = -1;
  switch (stream.kind) {
    case Stream::Kind::Inherit:
      return;
    case Stream::Kind::Closed:
      close(target);
      return;
    case Stream::Kind::Pipe:
    case Stream::Kind::BrokenPipe:
      dup2(pipeEnd, target);
      return;
    case Stream::Kind::Null:
      fd = open("/dev/null", target == STDIN_FILENO ? O_RDONLY : O_WRONLY);
      break;
    case Stream::Kind::File:
      fd = target == STDIN_FILENO ? open(stream.path.c_str(), O_RDONLY)
                                  : open(stream.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      break;
  }
  // open takes the lowest free number, which is `target` itself if that stream was closed before;
  // closing it then would undo the work.
  if (fd >= 0 && fd != target) {
    dup2(fd, target);
    close(fd);
  }
}

}  // namespace

ExecWords::ExecWords(const Command& command) : words(command.argv), settings(Environment(command)) {
  argv = Pointers(words);
  envp = Pointers(settings);
}

void ExecWords::Exec(bool pipeSignalIgnored) {
  // An ignored signal stays ignored across exec, and Process's constructor ignores SIGPIPE in the
  // parent, so later children need it set back here.
  signal(SIGPIPE, pipeSignalIgnored ? SIG_IGN : SIG_DFL);
  // The PATH searched is this process's, not one in `envp`. execvpe returns only on failure.
  execvpe(argv[0], argv.data(), envp.data());
  std::perror(argv[0]);
  _exit(127);
}

Process::Process(const Start& start) {
  ExecWords exec(start.command);
  Pipe in;
  Pipe out;
  Pipe err;
  const auto piped = [](const Stream& stream) {
    return stream.kind == Stream::Kind::Pipe || stream.kind == Stream::Kind::BrokenPipe;
  };
  if (piped(start.in)) {
    in = MakePipe();
  }
  if (piped(start.out)) {
    out = MakePipe();
  }
  if (piped(start.err)) {
    err = MakePipe();
  }
  pid_ = fork();
  if (pid_ < 0) {
    for (int fd : {in.read, in.write, out.read, out.write, err.read, err.write}) {
      CloseFd(fd);
    }
    throw std::runtime_error("no child process");
  }
  if (pid_ == 0) {
    Connect(start.in, STDIN_FILENO, in.read);
    Connect(start.out, STDOUT_FILENO, out.write);
    Connect(start.err, STDERR_FILENO, err.write);
    exec.Exec(start.pipeSignalIgnored);
  }
  // Our copies of the child's ends must go: with out.write still open here, reading out.read would
  // never come to an end.
  CloseFd(in.read);
  CloseFd(out.write);
  CloseFd(err.write);
  // CloseFd leaves -1 behind, so outFd_ becomes -1 and outEnded_ starts true, as without a pipe.
  if (start.out.kind == Stream::Kind::BrokenPipe) {
    CloseFd(out.read);
  }
  if (start.err.kind == Stream::Kind::BrokenPipe) {
    CloseFd(err.read);
  }
  in_ = in.write;
  outFd_ = out.read;
  errFd_ = err.read;
  outEnded_ = outFd_ < 0;  // nothing to read: no wait for it
  // An answer to a program that has gone fails, and says so, rather than ending the test.
  signal(SIGPIPE, SIG_IGN);
}

Process::~Process() {
  CloseFd(in_);
  CloseFd(outFd_);
  CloseFd(errFd_);
  if (!reaped_) {
    // Until it is reaped the pid cannot pass to another process, and SIGKILL cannot be caught.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool Process::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(in_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void Process::CloseInput() {
  CloseFd(in_);
}

void Process::CloseOutput() {
  CloseFd(outFd_);
  outEnded_ = true;
}

// True with nothing added to `into` means the time ran out; false means the stream has ended, was
// closed or has no pipe.
bool Process::ReadSome(int milliseconds, std::string& into, bool errors) {
  const int fd = errors ? errFd_ : outFd_;
  if (fd < 0 || (!errors && outEnded_)) {
    return false;
  }
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    pollfd watched{fd, POLLIN, 0};
    const int ready = poll(&watched, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0) {
      return true;
    }
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      outEnded_ = outEnded_ || !errors;
      return false;
    }
    into.append(buffer, static_cast<std::size_t>(got));
    (errors ? err_ : out_).append(buffer, static_cast<std::size_t>(got));
    return true;
  }
}

std::optional<std::string> Process::Line(double seconds) {
  const auto deadline = After(seconds);
  for (;;) {
    // With out_ "ab\ncd" and lineStart_ 0, end is 2, "ab" is returned and lineStart_ becomes 3;
    // "cd" waits for its line feed. Lines already read are returned even with no time left.
    if (const auto end = out_.find('\n', lineStart_); end != std::string::npos) {
      std::string line = out_.substr(lineStart_, end - lineStart_);
      lineStart_ = end + 1;
      return line;
    }
    std::string got;
    if (Clock::now() >= deadline || !ReadSome(MillisecondsLeft(deadline), got) || got.empty()) {
      return std::nullopt;
    }
  }
}

void Process::ReadToEnd(double seconds) {
  const auto deadline = After(seconds);
  bool outOpen = outFd_ >= 0;
  bool errOpen = errFd_ >= 0;
  while ((outOpen || errOpen) && Clock::now() < deadline) {
    // Both are polled at once, since a program blocked on one full pipe would never end the other.
    // poll passes over a descriptor of -1, so an ended stream drops out.
    pollfd watched[2] = {{outOpen ? outFd_ : -1, POLLIN, 0}, {errOpen ? errFd_ : -1, POLLIN, 0}};
    if (poll(watched, 2, MillisecondsLeft(deadline)) <= 0) {
      continue;
    }
    std::string ignored;
    // Any event counts: a hang-up without data must reach ReadSome to be seen as the end.
    if (outOpen && watched[0].revents != 0) {
      outOpen = ReadSome(0, ignored);
    }
    if (errOpen && watched[1].revents != 0) {
      errOpen = ReadSome(0, ignored, true);
    }
  }
}

std::optional<int> Process::Wait(double seconds, rusage* usage) {
  const auto deadline = After(seconds);
  // The program's end is waited on as it comes (a pidfd), not found by looking again and again,
  // so that a benchmark's times are the program's own.
  const int ended = reaped_ ? -1 : static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  while (!reaped_) {
    int status = 0;
    // This look does not block and is made at least once, so Wait(0) still notices an end. `usage`
    // is filled by the call that reaps and left alone by later ones.
    if (wait4(pid_, &status, WNOHANG, usage) == pid_) {
      reaped_ = true;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (Clock::now() >= deadline) {
      break;
    }
    if (ended >= 0) {
      pollfd watched{ended, POLLIN, 0};
      poll(&watched, 1, MillisecondsLeft(deadline));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  if (ended >= 0) {
    close(ended);
  }
  if (!reaped_) {
    return std::nullopt;
  }
  return status_;
}

void Process::Signal(int signal) const {
  if (!reaped_) {
    kill(pid_, signal);
  }
}

void Process::Stop(int signal, double seconds) {
  Signal(signal);
  if (!Wait(seconds)) {
    Signal(SIGKILL);
    Wait(seconds);
  }
}

bool Process::Running() {
  // Not a pure query: it reaps a program that has ended and keeps the status for a later Wait, but
  // not its resource usage.
  return !Wait(0).has_value();
}

Finished RunToEnd(Process::Start start, double seconds, std::optional<std::string_view> input) {
  if (input) {
    start.in = kPipe;
  }
  const auto deadline = After(seconds);
  Process process(start);
  if (input) {
    process.Write(*input);
    process.CloseInput();
  }
  process.ReadToEnd(seconds);
  // Of 60 seconds, outputs that end after 2 leave 58 for Wait; a negative rest becomes 0, a single
  // look.
  const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
  Finished finished{process.Wait(std::max(left, 0.0)), process.Output(), process.Errors()};
  return finished;
}

}  // namespace duo::test
