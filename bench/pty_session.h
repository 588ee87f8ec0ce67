#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/pty_process.h"

namespace duo::bench {

// A program run in a pseudo-terminal of 25 rows by 80 columns, as a player's terminal would run
// it: everything it writes is read from the master side and counted, and what it shows can be
// waited for as plain text.
class PtySession {
 public:
  // `command` is run with execvp; `environment` entries (NAME=value) are added to this one's.
  PtySession(const std::vector<std::string>& command, const std::vector<std::string>& environment);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Reads until `text` (compared without blanks, escape sequences and control characters) has
  // appeared since the last text waited for; false on timeout or when the program has ended.
  bool WaitFor(std::string_view text, double timeoutSeconds);
  // Reads until nothing has come for `quietSeconds`, or `timeoutSeconds` have passed.
  void WaitForQuiet(double quietSeconds, double timeoutSeconds);
  // Reads until the program closes the terminal; false on timeout.
  bool WaitForEnd(double timeoutSeconds);
  // Reads until something more has come; false on timeout or when the program has ended.
  bool WaitForMore(double timeoutSeconds);
  // Reads whatever comes for `seconds`.
  void Drain(double seconds);
  void Write(std::string_view bytes);

  // CPU time of every thread of the program (and of any process it started) so far, in seconds.
  double CpuSeconds() const;
  // Context switches of every thread of the program (and of any process it started) so far:
  // each one a wake-up.
  long ContextSwitches() const;
  // The program's peak resident memory so far (VmHWM), in kilobytes: the largest of the
  // processes, so that a wrapper such as faketime does not count.
  long PeakResidentKb() const;
  std::size_t BytesRead() const { return bytesRead_; }
  const std::string& Output() const { return output_; }
  pid_t Pid() const { return process_.Pid(); }

 private:
  // Reads what is there within `timeoutSeconds`; false once the program has closed the terminal.
  bool ReadSome(double timeoutSeconds);
  void AddPlain(char c);

  test::PtyProcess process_;
  bool ended_ = false;
  std::size_t bytesRead_ = 0;
  std::string output_;
  std::string plain_;
  std::size_t searchFrom_ = 0;
  enum class Escape { None, Start, Csi, String, Charset } escape_ = Escape::None;
};

}  // namespace duo::bench
