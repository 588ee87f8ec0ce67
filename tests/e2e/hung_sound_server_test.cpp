// A sound server that takes the connection and never answers: the game neither waits for it nor
// loses its signals to it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game_terminal.h"

namespace duo::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// A listening socket that is never accepted from: a client's connect succeeds, its requests are
// queued, and no answer ever comes.
class SilentSoundServer {
 public:
  SilentSoundServer() {
    char pattern[] = "/tmp/duo-drop-pulse-XXXXXX";
    directory_ = mkdtemp(pattern) != nullptr ? pattern : "";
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

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct DriverCase {
  const char* name;
  const char* driver;  // SDL_AUDIODRIVER; empty: SDL tries every driver it has
};

class HungSoundServer : public testing::TestWithParam<DriverCase> {};

TEST_P(HungSoundServer, HoldsUpNoCardAndCtrlCEndsTheProgramAtOnce) {
  SilentSoundServer server;
  ASSERT_TRUE(server.Listening());
  GameTerminal terminal(
      Launch{.environment = {"PULSE_SERVER=unix:" + server.Path(),
                             std::string("SDL_AUDIODRIVER=") + GetParam().driver}});
  Play play(terminal);
  ASSERT_TRUE(play.Shows());
  // The first card's click starts the audio library, which hangs on the server. Bounds here are
  // loose (a loaded machine); the hang they guard against lasts half a minute.
  auto asked = Clock::now();
  ASSERT_TRUE(play.Type("n\r"));
  EXPECT_LT(SecondsSince(asked), 3.0) << "the first cards wait for nothing";
  ASSERT_TRUE(play.Type("\r")) << "the game goes on";

  auto interrupted = Clock::now();
  terminal.tmux().SendKeys({"C-c"});
  EXPECT_EQ(terminal.WaitForStatus(), 130);
  EXPECT_LT(SecondsSince(interrupted), 3.0) << "Ctrl-C ends the program at once";
  EXPECT_TRUE(terminal.ShellRestored());
}

INSTANTIATE_TEST_SUITE_P(PulseServerThatNeverAnswers, HungSoundServer,
                         testing::Values(DriverCase{"PulseAudioDriver", "pulseaudio"},
                                         DriverCase{"AnyDriver", ""}),
                         [](const testing::TestParamInfo<DriverCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace duo::e2e
