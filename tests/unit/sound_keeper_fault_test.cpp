// A fault on the speaker's keeper thread (a module cut short while in use, a damaged library in
// its open) reaches the program's handler, which gives the terminal back and has the game's
// thread end the run (the game recorded) with the fault's status; blocked there, the fault would
// kill the process with the terminal still the game's and the game lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

#include "sound/device_speaker.h"
#include "support/fakes.h"
#include "system/signals.h"

namespace duo {
namespace {

int gReport = -1;

void ReportFatal() {
  const char byte = 'R';
  [[maybe_unused]] const ssize_t written = write(gReport, &byte, 1);
}

class FaultingDevice : public AudioDevice {
 public:
  explicit FaultingDevice(int fault) : fault_(fault) {}
  bool Open(const AudioFormat&, FillBlock, void*, AudioFormat&) override {
    raise(fault_);  // on the keeper's thread, as a fault in the device library would
    return false;
  }
  void Play() override {}
  void Close() override {}

 private:
  int fault_;
};

// In a child of its own: the handlers are the whole process's. The child's main thread waits as
// the game does, for the news or for the open to give up.
TEST(KeeperFault, GivesTheTerminalBackAndEndsTheRunWithItsStatus) {
  for (const int fault : {SIGBUS, SIGSEGV}) {
    SCOPED_TRACE(fault);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(report[0]);
      gReport = report[1];
      InstallSignalHandlers(ReportFatal);
      test::FakeClock clock;
      DeviceSpeaker speaker(clock, nullptr, std::make_unique<FaultingDevice>(fault));
      speaker.Start({440, clock.now, clock.now + 0.1});
      for (;;) {
        if (const int ending = TakeSignalNews().ending; ending != 0) {
          _exit(128 + ending);
        }
        if (speaker.CurrentState() == DeviceSpeaker::State::Failed) {
          _exit(0);  // the open gave up without the fault being seen
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    close(report[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    char byte = 0;
    EXPECT_EQ(read(report[0], &byte, 1), 1);
    close(report[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + fault) << status;
  }
}

}  // namespace
}  // namespace duo
