#pragma once

#include "console/ports.h"

namespace duo {

// Keeps the timing of tones on the steady clock without sounding them; the bell is the
// terminal's own (or nothing at all when `bell` is null).
class SilentSpeaker : public Speaker {
 public:
  SilentSpeaker(Clock& clock, Display* bell) : clock_(clock), bell_(bell) {}
  double Now() override { return clock_.Now(); }
  void WaitUntil(double t) override { clock_.WaitUntil(t); }
  void Start(const Tone&) override {}
  void Stop() override {}
  void Bell() override {
    if (bell_ != nullptr) {
      bell_->Bell();
    }
  }
  bool TonesHeard() override { return false; }
  bool BellHeard() override { return bell_ != nullptr; }

 private:
  Clock& clock_;
  Display* bell_;
};

}  // namespace duo
