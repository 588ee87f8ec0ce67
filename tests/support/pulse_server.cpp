/*
 * Starts a private `pulseaudio` in a temporary directory and waits for its socket to appear. With
 * no directory or no process running_ stays false and nothing is thrown, and the destructor clears
 * up whatever was made by then.
 */
#include "support/pulse_server.h"
#include "support/temp_dir.h"

#include <signal.h>
#include <sys/stat.h>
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
  try {
    process_ = std::make_unique<Process>(Process::Start{
        .command = {.argv = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                             "--use-pid-file=no", "-L", "module-null-sink", "-L", native},
                    .environment = {"HOME=" + home, "XDG_RUNTIME_DIR=" + run}},
        .in = kInherit,
        .out = kNull,
        .err = kNull});
  } catch (const std::exception&) {
    return;
  }
  // At most 100 looks 50 ms apart, about 5 s; the socket file alone is not enough, the process
  // must also be alive.
  for (int i = 0; i < 100 && !running_; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    running_ = std::filesystem::exists(socket_) && process_->Running();
  }
}

PulseServer::~PulseServer() {
  if (process_) {
    // The server must end before its directory is removed under it.
    process_->Stop(SIGTERM);
  }
  if (!directory_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
}

}  // namespace duo::test
