// A sound server that takes the connection and never answers: the game neither waits for it nor
// loses its signals to it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game_terminal.h"
#include "silent_sound_server.h"

namespace duo::e2e {
namespace {

using Clock = std::chrono::steady_clock;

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
