#pragma once

// A program started by a test or a benchmark (the program itself, or a helper: tmux, Xvfb, a
// sound server...), on pipes or files for its standard streams: with the pseudo-terminal of
// support/pty_process.h, the one place the tests fork and exec. Every wait has a bound, and a
// program still running when its Process goes is killed and reaped.

#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace duo::test {

// What to run, and in what environment.
struct Command {
  std::vector<std::string> argv = {};         // argv[0] is looked for on the PATH
  std::vector<std::string> environment = {};  // NAME=value
  // true: `environment` is the program's whole environment; false: it is added to this
  // process's, less the names in `unset`.
  bool onlyThisEnvironment = false;
  std::vector<std::string> unset = {};
};

// argv and envp as exec takes them, made before the fork: the child only execs.
struct ExecWords {
  explicit ExecWords(const Command& command);
  // Execs, or says why on stderr and ends the child with status 127. The program takes SIGPIPE
  // as programs do, whatever this process does with it, unless `pipeSignalIgnored`.
  [[noreturn]] void Exec(bool pipeSignalIgnored = false);

  std::vector<std::string> words;
  std::vector<std::string> settings;
  std::vector<char*> argv;
  std::vector<char*> envp;
};

// Where one of the program's standard streams goes.
struct Stream {
  // BrokenPipe: a pipe nobody reads, as for a reader that has gone.
  enum class Kind { Null, Pipe, Inherit, Closed, File, BrokenPipe };
  Kind kind = Kind::Null;
  std::string path;  // File: read for standard input; else written, made or emptied first
};
inline const Stream kNull{Stream::Kind::Null, {}};
inline const Stream kPipe{Stream::Kind::Pipe, {}};
inline const Stream kInherit{Stream::Kind::Inherit, {}};
inline const Stream kClosed{Stream::Kind::Closed, {}};
inline const Stream kBrokenPipe{Stream::Kind::BrokenPipe, {}};
inline Stream FileStream(std::string path) {
  return {Stream::Kind::File, std::move(path)};
}

class Process {
 public:
  struct Start {
    Command command;
    Stream in = kNull;
    Stream out = kPipe;
    Stream err = kPipe;
    bool pipeSignalIgnored = false;  // the program starts with SIGPIPE ignored
  };

  // Throws std::runtime_error when no process or pipe can be had. Other descriptors of this
  // process that are not close-on-exec stay open in the program (as Xvfb's -displayfd wants).
  explicit Process(const Start& start);
  // Kills the program (SIGKILL) if it still runs, and reaps it.
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Writes `bytes` to the program's standard input (a pipe), all of them unless it has gone;
  // false then.
  bool Write(std::string_view bytes);
  void CloseInput();
  // Closes this end of standard output, as `| head` does once it has its lines.
  void CloseOutput();
  // Appends what one read of standard output (or error) gives as soon as something is there,
  // waiting at most `milliseconds`; false once that stream has ended.
  bool ReadSome(int milliseconds, std::string& into, bool errors = false);
  // The next whole line of standard output, without its line feed; nothing at its end or after
  // `seconds`.
  std::optional<std::string> Line(double seconds);
  // Everything written to standard output and error until both end, within `seconds`.
  void ReadToEnd(double seconds);
  // Whether standard output has ended (rather than a wait run out).
  bool OutputEnded() const { return outEnded_; }
  // What has been read so far.
  const std::string& Output() const { return out_; }
  const std::string& Errors() const { return err_; }

  // The exit status (128 + N for a signal N) once the program has ended, within `seconds`;
  // `usage`, when given, gets the resources it used (for the benchmarks).
  std::optional<int> Wait(double seconds, rusage* usage = nullptr);
  void Signal(int signal) const;
  // Sends `signal` and reaps the program, waiting at most `seconds` before killing it.
  void Stop(int signal, double seconds = 10);
  bool Running();
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  int in_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  std::string out_;
  std::string err_;
  bool outEnded_ = false;
  std::size_t lineStart_ = 0;  // where Line starts looking in out_
};

// A program run to its end within `seconds` (killed then), with `input` on standard input
// when given (else as `start` says): its status (none when it had to be killed) and its outputs.
// The input is written whole before anything is read, so it must fit in a pipe (64 KiB).
struct Finished {
  std::optional<int> status;
  std::string out;
  std::string err;
};
Finished RunToEnd(Process::Start start, double seconds = 60,
                  std::optional<std::string_view> input = std::nullopt);

}  // namespace duo::test
