/*
 * Stands in for a sound device, so that a test decides when an open, a play or a close returns and
 * pulls the samples itself. The device's calls and the test meet in one DeviceLog under its mutex:
 * each call notes its arrival and notifies before it waits, so the test can see it held.
 */
#include "support/fake_audio_device.h"

#include <thread>

namespace duo::test {

void DeviceLog::Release() {
  std::lock_guard lock(mutex);
  released = true;
  changed.notify_all();
}

std::vector<std::int16_t> DeviceLog::Play(FakeClock& clock, double seconds, int rate, int frames) {
  std::vector<std::int16_t> played;
  std::vector<std::int16_t> block(static_cast<std::size_t>(frames));
  const double end = clock.now + seconds;
  while (clock.now < end) {
    // Time moves even for a block not played, so the loop ends on a stopped device: 1 second at
    // 48000 in blocks of 512 takes 94 turns.
    clock.now += static_cast<double>(frames) / rate;
    {
      std::lock_guard lock(mutex);
      if (!playing) {
        continue;
      }
    }
    if (fill(context, block.data(), block.size()) > 0) {
      continue;  // early for the timeline: the block is asked for again a block later
    }
    played.insert(played.end(), block.begin(), block.end());
  }
  return played;
}

bool FakeAudioDevice::Open(const AudioFormat& wanted, FillBlock fill, void* context,
                           AudioFormat& obtained) {
  std::unique_lock lock(log_->mutex);
  ++log_->opens;
  log_->changed.notify_all();
  log_->changed.wait(lock, [&] { return !log_->hangs || log_->released; });
  log_->fill = fill;
  log_->context = context;
  obtained = log_->gives.rate != 0 ? log_->gives : wanted;
  return log_->opensFine;
}

void FakeAudioDevice::Play() {
  std::unique_lock lock(log_->mutex);
  log_->playing = true;
  log_->changed.notify_all();
  log_->changed.wait(lock, [&] { return !log_->holdsPlay || log_->released; });
}

void FakeAudioDevice::Close() {
  std::unique_lock lock(log_->mutex);
  ++log_->closes;
  log_->changed.notify_all();
  // Release() alone does not end this wait: holdsClose must be false. Until then the device still
  // counts as playing.
  log_->changed.wait(lock, [&] { return !log_->holdsClose; });
  log_->playing = false;
}

bool Reaches(DeviceSpeaker& speaker, DeviceSpeaker::State state, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (speaker.CurrentState() != state && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return speaker.CurrentState() == state;
}

}  // namespace duo::test
