#pragma once

// Opening a file that nobody but root and the user running the program can have put or changed
// there: the SDL module, and the mark of the build tree beside the program. A library loaded
// into the program runs with the program's rights, so a place another user could write to is no
// place to take one from.

#include <string>

namespace duo {

// A file opened for reading only when it is a regular file owned by root or the user running
// the program and writable by no one else, reached from "/" through folders that are each owned
// by root or that user and writable by no other user (a sticky folder such as /tmp excepted,
// where others cannot replace the entries of root's or the user's), and through links that are
// each owned by root or that user. Links are followed one component at a time, on open
// descriptors, so that what was checked is what is opened. A FIFO or a device is refused
// without ever being opened for reading, so that nothing waits on it.
class TrustedFile {
 public:
  explicit TrustedFile(const std::string& path);
  ~TrustedFile();
  TrustedFile(const TrustedFile&) = delete;
  TrustedFile& operator=(const TrustedFile&) = delete;

  // The descriptor (O_PATH) of the file, or -1 when it is not trusted or not there.
  int fd() const { return fd_; }
  // A path that opens this very file ("/proc/self/fd/N"), for dlopen and the like.
  std::string ProcPath() const;
  // True when the file or a folder on its way is not there at all.
  bool missing() const { return missing_; }
  // Why the file is not trusted ("/tmp/x is writable by other users"), or empty.
  const std::string& refusal() const { return refusal_; }

 private:
  int fd_ = -1;
  bool missing_ = false;
  std::string refusal_;
};

}  // namespace duo
