#include "sound/device_speaker.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "sound/bell.h"

namespace duo {

namespace {

// How much later than the samples promise a wait may end before the device counts as stalled.
// Generous: a sound server may take a while to start a stream.
constexpr double kStallSeconds = 1.0;

}  // namespace

DeviceSpeaker::DeviceSpeaker(Clock& clock, int rate, int blockFrames)
    : clock_(clock),
      rate_(rate),
      blockFrames_(blockFrames),
      wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      renderer_(rate) {
  if (wakeFd_ < 0) {
    throw std::system_error(errno, std::generic_category(), "eventfd");
  }
}

DeviceSpeaker::~DeviceSpeaker() {
  close(wakeFd_);
}

double DeviceSpeaker::Now() {
  if (stalled_) {
    return stalledAt_ + (clock_.Now() - stalledOnClock_);
  }
  return static_cast<double>(rendered_.load()) / rate_;
}

double DeviceSpeaker::Lead() const {
  return static_cast<double>(LeadSamples()) / rate_;
}

void DeviceSpeaker::WaitUntil(double t) {
  if (!stalled_) {
    WaitForSample(SampleAt(t, rate_));
  }
  if (stalled_) {
    clock_.WaitUntil(stalledOnClock_ + (t - stalledAt_));
  }
}

void DeviceSpeaker::WaitForSample(std::int64_t target) {
  std::int64_t now = rendered_.load();
  if (now >= target) {
    return;
  }
  double deadline = clock_.Now() + static_cast<double>(target - now) / rate_ + kStallSeconds;
  DrainWake();
  wakeAt_.store(target);
  while (rendered_.load() < target) {
    if (clock_.Now() >= deadline) {
      BecomeStalled();
      break;
    }
    clock_.WaitUntil(deadline, wakeFd_);
    DrainWake();
  }
  wakeAt_.store(-1);
}

void DeviceSpeaker::BecomeStalled() {
  stalled_ = true;
  stalledAt_ = static_cast<double>(rendered_.load()) / rate_;
  stalledOnClock_ = clock_.Now();
  std::lock_guard lock(mutex_);
  renderer_.Clear();
  bellEnd_ = 0;
}

void DeviceSpeaker::DrainWake() {
  std::uint64_t count = 0;
  while (read(wakeFd_, &count, sizeof count) > 0) {
  }
}

void DeviceSpeaker::Start(const Tone& tone) {
  WaitForRoom();
  if (stalled_) {
    return;
  }
  std::lock_guard lock(mutex_);
  renderer_.Add({tone.frequency, SampleAt(tone.start, rate_), SampleAt(tone.end, rate_)});
}

void DeviceSpeaker::WaitForRoom() {
  std::int64_t waitingStart = 0;
  {
    std::lock_guard lock(mutex_);
    const auto& queued = renderer_.Queued();
    if (queued.empty() || queued.back().start <= renderer_.Position() + LeadSamples()) {
      return;
    }
    waitingStart = queued.back().start;
  }
  if (!stalled_) {
    WaitForSample(waitingStart - LeadSamples());
  }
}

void DeviceSpeaker::Stop() {
  std::lock_guard lock(mutex_);
  renderer_.Clear();
}

void DeviceSpeaker::Bell() {
  if (stalled_) {
    return;
  }
  std::lock_guard lock(mutex_);
  RingBell(renderer_, bellEnd_);
}

void DeviceSpeaker::Fill(std::int16_t* out, std::size_t count) {
  std::int64_t position = 0;
  {
    std::lock_guard lock(mutex_);
    renderer_.Render(out, count);
    position = renderer_.Position();
  }
  rendered_.store(position);
  std::int64_t target = wakeAt_.load();
  if (target >= 0 && position >= target && wakeAt_.compare_exchange_strong(target, -1)) {
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
  }
}

}  // namespace duo
