#include "support/pulse_server.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace duo::test {

PulseServer::PulseServer() {
  directory_ = MakeTempDirectory("duo-drop-pulse-bench");
  if (directory_.empty()) {
    return;
  }
  const std::string run = directory_ + "/run";
  const std::string home = directory_ + "/home";
  mkdir(run.c_str(), 0700);
  mkdir(home.c_str(), 0700);
  socket_ = run + "/native";
  const std::string native = "module-native-protocol-unix auth-anonymous=1 socket=" + socket_;
  pid_ = fork();
  if (pid_ == 0) {
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
           "--use-pid-file=no", "-L", "module-null-sink", "-L", native.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int i = 0; pid_ > 0 && i < 100 && !running_; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    running_ = std::filesystem::exists(socket_) && waitpid(pid_, nullptr, WNOHANG) == 0;
  }
}

PulseServer::~PulseServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (!directory_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
}

}  // namespace duo::test
