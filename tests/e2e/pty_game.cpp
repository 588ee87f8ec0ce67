#include "pty_game.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "model_screen.h"
#include "support/temp_dir.h"

namespace duo::e2e {

PtyGame::PtyGame(const std::string& term) {
  home_ = test::MakeTempDirectory("duo-pty");
  std::vector<std::string> environment = {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + home_,
                                          "TERM=" + term, "LANG=C.UTF-8", "SDL_AUDIODRIVER=dummy"};
  for (const std::string& setting : ModelTimeOfDay()) {
    environment.push_back(setting);
  }
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    throw std::runtime_error("forkpty failed");
  }
  if (pid_ == 0) {
    std::vector<char*> envp;
    for (std::string& setting : environment) {
      envp.push_back(setting.data());
    }
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(DUO_DROP_BINARY), nullptr};
    execve(DUO_DROP_BINARY, argv, envp.data());
    _exit(127);
  }
  slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
}

PtyGame::~PtyGame() {
  if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
  if (slave_ >= 0) {
    close(slave_);
  }
  std::error_code ignored;
  std::filesystem::remove_all(home_, ignored);
}

void PtyGame::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written <= 0) {
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool PtyGame::Read(int milliseconds, const std::function<void(std::string_view)>& take) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() < 0) {
      return true;
    }
    pollfd watched{master_, POLLIN, 0};
    const int ready = poll(&watched, 1, static_cast<int>(std::max<long>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0) {
      return true;
    }
    char buffer[4096];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) {
      return false;
    }
    take(std::string_view(buffer, static_cast<std::size_t>(got)));
  }
}

bool PtyGame::InputTaken() const {
  int waiting = 0;
  return slave_ >= 0 && ioctl(slave_, FIONREAD, &waiting) == 0 && waiting == 0;
}

std::optional<int> PtyGame::Wait(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

}  // namespace duo::e2e
