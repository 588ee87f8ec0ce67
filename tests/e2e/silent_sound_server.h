#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "support/temp_dir.h"

namespace duo::e2e {

// A listening socket that is never accepted from: a client's connect succeeds, its requests are
// queued, and no answer ever comes.
class SilentSoundServer {
 public:
  SilentSoundServer() {
    directory_ = test::MakeTempDirectory("duo-drop-pulse");
    path_ = directory_ + "/native";
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    listening_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 listen(fd_, 16) == 0;
  }
  ~SilentSoundServer() {
    close(fd_);
    unlink(path_.c_str());
    rmdir(directory_.c_str());
  }
  SilentSoundServer(const SilentSoundServer&) = delete;
  SilentSoundServer& operator=(const SilentSoundServer&) = delete;

  bool Listening() const { return listening_; }
  const std::string& Path() const { return path_; }

 private:
  std::string directory_;
  std::string path_;
  int fd_ = -1;
  bool listening_ = false;
};

}  // namespace duo::e2e
