/*
 * Runs the game on a pseudo-terminal with a throwaway home directory, passing typing, output and
 * exit status through to the process object, while a second descriptor on the terminal's slave
 * side answers questions about its input queue and modes.
 */
#include "pty_game.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

#include "model_screen.h"
#include "support/temp_dir.h"

namespace duo::e2e {

PtyGame::PtyGame(const std::string& term, const std::vector<std::string>& more) {
  home_ = test::MakeTempDirectory("duo-pty");
  std::vector<std::string> environment = {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + home_,
                                          "TERM=" + term, "LANG=C.UTF-8", "SDL_AUDIODRIVER=dummy"};
  for (const std::string& setting : ModelTimeOfDay()) {
    environment.push_back(setting);
  }
  environment.insert(environment.end(), more.begin(), more.end());
  process_.emplace(test::PtyProcess::Start{
      .command = {DUO_DROP_BINARY}, .environment = environment, .onlyThisEnvironment = true});
  // O_NOCTTY keeps this open from making the game's terminal the test's own controlling terminal.
  slave_ = open(ptsname(process_->Master()), O_RDWR | O_NOCTTY);
}

PtyGame::~PtyGame() {
  // The process object goes before the home directory that its program was given.
  process_.reset();
  if (slave_ >= 0) {
    close(slave_);
  }
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(home_, ignored);
}

void PtyGame::Write(std::string_view bytes) {
  process_->Write(bytes);
}

bool PtyGame::Read(int milliseconds, const std::function<void(std::string_view)>& take) {
  return process_->Read(milliseconds, take);
}

bool PtyGame::InputTaken() const {
  int waiting = 0;
  // A failed open or query counts as not taken, so false does not prove that bytes are waiting.
  return slave_ >= 0 && ioctl(slave_, FIONREAD, &waiting) == 0 && waiting == 0;
}

std::optional<int> PtyGame::Wait(double seconds) {
  return process_->Wait(seconds);
}

std::optional<termios> PtyGame::Modes() const {
  termios modes{};
  if (slave_ < 0 || tcgetattr(slave_, &modes) != 0) {
    return std::nullopt;
  }
  return modes;
}

}  // namespace duo::e2e
