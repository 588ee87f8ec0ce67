#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "console/ports.h"

namespace duo {

// Opens its speaker at the first sound, so that the device's keeper thread (and with it the
// memory a thread takes) costs nothing until a sound needs it, and a run that plays none starts
// none. Before then nothing sounds, so there is nothing to stop.
class DeferredSpeaker : public Speaker {
 public:
  using Opener = std::function<std::unique_ptr<Speaker>()>;

  explicit DeferredSpeaker(Opener open) : open_(std::move(open)) {}

  double Now() override { return Opened().Now(); }
  void WaitUntil(double t) override { Opened().WaitUntil(t); }
  double Lead() const override { return speaker_ ? speaker_->Lead() : 0; }
  void Start(const Tone& tone) override { Opened().Start(tone); }
  void Stop() override {
    if (speaker_) {
      speaker_->Stop();
    }
  }
  void Bell() override { Opened().Bell(); }
  bool TonesHeard() override { return Opened().TonesHeard(); }
  bool BellHeard() override { return Opened().BellHeard(); }
  bool IsOpen() const { return speaker_ != nullptr; }

 private:
  Speaker& Opened() {
    if (!speaker_) {
      speaker_ = open_();
    }
    return *speaker_;
  }

  Opener open_;
  std::unique_ptr<Speaker> speaker_;
};

}  // namespace duo
