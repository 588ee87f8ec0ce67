#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "sound/audio_device.h"
#include "sound/device_speaker.h"
#include "support/fakes.h"

namespace duo::test {

// What a fake audio device went through, shared with the test while the speaker owns the
// device. The device's thread is the test's own: Play() calls the fill function.
struct DeviceLog {
  std::mutex mutex;
  std::condition_variable changed;
  int opens = 0;
  int closes = 0;
  bool playing = false;
  bool opensFine = true;    // false: there is no device
  bool hangs = false;       // an open blocks until released, as a sound server that never answers
  AudioFormat gives{};      // the format the device gives, when not the one asked for (rate 0)
  bool holdsPlay = false;   // Play() keeps its caller until released, the device already playing
  bool holdsClose = false;  // Close() keeps its caller until this is false again (closes counted)
  bool released = false;
  FillBlock fill = nullptr;
  void* context = nullptr;

  // Waits (a few seconds at most) until `ready` holds under the lock.
  template <typename Ready>
  bool WaitFor(Ready ready, std::chrono::milliseconds longest = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, longest, ready);
  }
  void Release();
  // Plays `seconds` in blocks of `frames` while the device plays, the clock moving a block at a
  // time as for a device that keeps time.
  std::vector<std::int16_t> Play(FakeClock& clock, double seconds, int rate = 48000,
                                 int frames = 512);
};

class FakeAudioDevice : public AudioDevice {
 public:
  explicit FakeAudioDevice(std::shared_ptr<DeviceLog> log) : log_(std::move(log)) {}
  bool Open(const AudioFormat& wanted, FillBlock fill, void* context,
            AudioFormat& obtained) override;
  void Play() override;
  void Close() override;

 private:
  std::shared_ptr<DeviceLog> log_;
};

// Waits `seconds` at most for the speaker's keeper to reach `state`.
bool Reaches(DeviceSpeaker& speaker, DeviceSpeaker::State state, double seconds = 5);

}  // namespace duo::test
