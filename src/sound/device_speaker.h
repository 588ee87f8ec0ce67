#pragma once

#include <memory>
#include <thread>

#include "console/ports.h"
#include "sound/audio_device.h"
#include "sound/bell.h"

namespace duo {

// The speaker on a system audio device, timed by the steady clock. The device is opened on a
// thread of its own at the first sound, never holding up the game: tones are queued at once and
// sound when it is up. An open that has not succeeded by its deadline counts as no device, and
// from then on the speaker is silent with the terminal's bell. After a second of silence the
// device is closed, so that a waiting program is never woken, and the next sound opens it again.
class DeviceSpeaker : public Speaker {
 public:
  enum class State { Closed, Opening, Open, Failed };
  struct Timing {
    double openSeconds = 1.0;           // the deadline of an open
    double idleSeconds = 1.0;           // the silence after which the device is closed
    double bellSeconds = kBellSeconds;  // how long the device's bell rings
  };

  // `bell` (may be null) rings when there is no device.
  DeviceSpeaker(Clock& clock, Display* bell, std::unique_ptr<AudioDevice> device,
                const Timing& timing);
  DeviceSpeaker(Clock& clock, Display* bell, std::unique_ptr<AudioDevice> device)
      : DeviceSpeaker(clock, bell, std::move(device), Timing{}) {}
  ~DeviceSpeaker() override;
  DeviceSpeaker(const DeviceSpeaker&) = delete;
  DeviceSpeaker& operator=(const DeviceSpeaker&) = delete;

  double Now() override;
  void WaitUntil(double t) override;
  double Lead() const override;
  void Start(const Tone& tone) override;
  void Stop() override;
  void Bell() override;
  bool TonesHeard() override;
  bool BellHeard() override;

  State CurrentState();
  // The format the device gave (zeros before it has opened).
  AudioFormat Format();

  struct Keeper;

 private:
  bool NoDevice();
  void Wake();

  Clock& clock_;
  Display* bell_;
  std::shared_ptr<Keeper> keeper_;
  std::thread thread_;
};

}  // namespace duo
