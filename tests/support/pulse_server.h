#pragma once

#include <memory>
#include <string>

#include "support/process.h"

namespace duo::test {

// A PulseAudio server of this run's own, on a null sink, with its runtime directory and home in
// a fresh temporary directory; stopped and removed when it goes. Running() is false when there
// is no `pulseaudio` to start or it did not come up.
class PulseServer {
 public:
  PulseServer();
  ~PulseServer();
  PulseServer(const PulseServer&) = delete;
  PulseServer& operator=(const PulseServer&) = delete;

  bool Running() const { return running_; }
  // For PULSE_SERVER.
  std::string Address() const { return "unix:" + socket_; }

 private:
  std::string directory_;
  std::string socket_;
  std::unique_ptr<Process> process_;
  bool running_ = false;
};

}  // namespace duo::test
