#include "sound/device_speaker.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "sound/tone_feed.h"
#include "system/thread_signals.h"

namespace duo {

namespace {

// Blocks of 5.3 ms: a sound starts two blocks after its time.
constexpr AudioFormat kWanted{48000, 256};
// The longest the program's end waits for the device to close. A device's thread may be held up
// by its sound server (PulseAudio's null sink takes a new stream's data first about two seconds
// on) and closing waits for that thread; the program does not.
constexpr std::chrono::duration<double> kLongestClose{0.15};

}  // namespace

// What the speaker shares with its keeper thread and the device's thread. Shared, so that a
// thread stuck in an open that never ends may outlive the speaker.
struct DeviceSpeaker::Keeper {
  Keeper(Clock& clock, std::unique_ptr<AudioDevice> audio, const Timing& timing)
      : clock(clock),
        device(std::move(audio)),
        timing(timing),
        feed(clock, kWanted.rate, kWanted.blockFrames) {}

  Clock& clock;
  std::unique_ptr<AudioDevice> device;
  const Timing timing;
  ToneFeed feed;

  std::mutex mutex;
  std::condition_variable changed;
  State state = State::Closed;
  double deadline = 0;  // of the open under way
  bool idle = false;    // the device has reported a second of silence
  bool quit = false;
  bool inOpen = false;    // the keeper is inside the device's open, which may never end
  bool finished = false;  // the keeper's work is over, the device let go
  AudioFormat format;
};

namespace {

using Keeper = DeviceSpeaker::Keeper;
using State = DeviceSpeaker::State;

// The device's thread: a block is given no earlier than the timeline allows, so that a device
// that runs fast or does not pace itself at all is paced by the clock; the device does the
// waiting, since this runs under its lock.
double FillBlockOf(void* context, std::int16_t* out, std::size_t count) {
  auto& keeper = *static_cast<Keeper*>(context);
  const double wait = keeper.feed.DueTime(count) - keeper.clock.Now();
  if (wait > 0) {
    return wait;
  }
  if (keeper.feed.Fill(out, count, keeper.timing.idleSeconds)) {
    std::lock_guard lock(keeper.mutex);
    if (keeper.state == State::Open && !keeper.idle) {
      keeper.idle = true;
      keeper.changed.notify_all();
    }
  }
  return 0;
}

// Runs `step` on the device with the lock let go: the device's thread takes the lock too.
template <typename Step>
auto Unlocked(std::unique_lock<std::mutex>& lock, Step step) {
  lock.unlock();
  struct Relock {
    std::unique_lock<std::mutex>& lock;
    ~Relock() { lock.lock(); }
  } relock{lock};
  return step();
}

// Opens the device; false when the keeper's work is over (no device, or abandoned).
bool OpenDevice(Keeper& keeper, std::unique_lock<std::mutex>& lock) {
  AudioFormat obtained;
  keeper.inOpen = true;
  bool opened =
      Unlocked(lock, [&] { return keeper.device->Open(kWanted, FillBlockOf, &keeper, obtained); });
  keeper.inOpen = false;
  if (keeper.state != State::Opening) {
    // Given up at the deadline, or the speaker is gone: the device is not used.
    if (opened) {
      Unlocked(lock, [&] { keeper.device->Close(); });
    }
    return false;
  }
  if (!opened) {
    keeper.state = State::Failed;
    return false;
  }
  keeper.format = obtained;
  keeper.feed.UseFormat(obtained.rate, obtained.blockFrames);
  keeper.idle = false;
  keeper.state = State::Open;
  Unlocked(lock, [&] { keeper.device->Play(); });
  return true;
}

void CloseDevice(Keeper& keeper, std::unique_lock<std::mutex>& lock) {
  keeper.idle = false;
  Unlocked(lock, [&] { keeper.device->Close(); });
  keeper.state = State::Closed;
  if (!keeper.quit && keeper.feed.HasSound()) {
    // A sound came while the device was closing (and the speaker, with its clock, is still
    // there: a close that took long may outlive it).
    keeper.state = State::Opening;
    keeper.deadline = keeper.clock.Now() + keeper.timing.openSeconds;
  }
}

void RunKeeper(std::shared_ptr<Keeper> keeper) {
  std::unique_lock lock(keeper->mutex);
  struct Finish {
    Keeper& keeper;
    ~Finish() {
      keeper.finished = true;
      keeper.changed.notify_all();
    }
  } finish{*keeper};
  for (;;) {
    keeper->changed.wait(lock, [&] {
      return keeper->quit || keeper->state == State::Opening ||
             (keeper->state == State::Open && keeper->idle);
    });
    if (keeper->quit) {
      break;
    }
    if (keeper->state == State::Opening) {
      if (!OpenDevice(*keeper, lock)) {
        return;
      }
    } else {
      CloseDevice(*keeper, lock);
    }
  }
  if (keeper->state == State::Open) {
    Unlocked(lock, [&] { keeper->device->Close(); });
  }
}

}  // namespace

DeviceSpeaker::DeviceSpeaker(Clock& clock, Display* bell, std::unique_ptr<AudioDevice> device,
                             const Timing& timing)
    : clock_(clock),
      bell_(bell),
      keeper_(std::make_shared<Keeper>(clock, std::move(device), timing)) {
  // The keeper and every thread the audio library starts from it take no signal but a fault's:
  // the game's thread alone handles the others, whatever the library does.
  const sigset_t saved = BlockAllButFaults();
  thread_ = std::thread(RunKeeper, keeper_);
  RestoreSignals(saved);
}

DeviceSpeaker::~DeviceSpeaker() {
  bool finished = false;
  {
    std::unique_lock lock(keeper_->mutex);
    keeper_->quit = true;
    const bool opening = keeper_->inOpen;
    if (keeper_->state == State::Opening) {
      keeper_->state = State::Failed;
    }
    keeper_->changed.notify_all();
    // An open may never end (a sound server that does not answer), and a close may wait on
    // the server: the program does not wait for either.
    finished = !opening &&
               keeper_->changed.wait_for(lock, kLongestClose, [&] { return keeper_->finished; });
  }
  if (finished) {
    thread_.join();
  } else {
    thread_.detach();
  }
}

double DeviceSpeaker::Now() {
  return clock_.Now();
}

void DeviceSpeaker::WaitUntil(double t) {
  clock_.WaitUntil(t);
}

double DeviceSpeaker::Lead() const {
  // Only a device that plays needs the next tone early: until it does, and when it has failed,
  // the timing is the silent speaker's.
  std::lock_guard lock(keeper_->mutex);
  return keeper_->state == State::Open ? keeper_->feed.Lead() : 0;
}

void DeviceSpeaker::Start(const Tone& tone) {
  if (NoDevice()) {
    return;
  }
  bool playing = false;
  {
    std::lock_guard lock(keeper_->mutex);
    playing = keeper_->state == State::Open;
  }
  // The tones that follow one started without a playing device were asked for without the
  // lead, at its end: its group waits a block more for them.
  keeper_->feed.Start(tone, playing ? 0 : 1);
  Wake();
}

void DeviceSpeaker::Stop() {
  keeper_->feed.Stop();
}

void DeviceSpeaker::Bell() {
  if (NoDevice()) {
    if (bell_ != nullptr) {
      bell_->Bell();
    }
    return;
  }
  keeper_->feed.Bell(keeper_->timing.bellSeconds);
  Wake();
}

bool DeviceSpeaker::TonesHeard() {
  return !NoDevice();
}

bool DeviceSpeaker::BellHeard() {
  return !NoDevice() || bell_ != nullptr;
}

DeviceSpeaker::State DeviceSpeaker::CurrentState() {
  NoDevice();
  std::lock_guard lock(keeper_->mutex);
  return keeper_->state;
}

AudioFormat DeviceSpeaker::Format() {
  std::lock_guard lock(keeper_->mutex);
  return keeper_->format;
}

bool DeviceSpeaker::NoDevice() {
  std::lock_guard lock(keeper_->mutex);
  if (keeper_->state == State::Opening && clock_.Now() > keeper_->deadline) {
    keeper_->state = State::Failed;
    keeper_->feed.Stop();
  }
  return keeper_->state == State::Failed;
}

void DeviceSpeaker::Wake() {
  std::lock_guard lock(keeper_->mutex);
  if (keeper_->state == State::Closed) {
    keeper_->state = State::Opening;
    keeper_->deadline = clock_.Now() + keeper_->timing.openSeconds;
    keeper_->changed.notify_all();
  } else if (keeper_->state == State::Open) {
    keeper_->idle = false;
  }
}

}  // namespace duo
