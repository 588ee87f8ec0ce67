#pragma once

// Sound: the speakers behind the Console's Speaker port and the audio device they feed, for every
// front; no front's own code lives here.

#include <cstddef>
#include <cstdint>

namespace duo {

struct AudioFormat {
  int rate = 0;
  int blockFrames = 0;
};

// Called on the device's own thread for every block it is about to play: 16-bit mono samples.
// Renders the block and returns 0, or, when the block is not yet due (a device that takes blocks
// faster than they play, or a sink that never blocks), renders nothing and returns the seconds
// the device should wait before asking again. It never waits itself: a device's thread may hold
// a lock through the call that its closing needs.
using FillBlock = double (*)(void* context, std::int16_t* out, std::size_t count);

// A system audio device as the speaker's keeper thread uses it; never called on the game's
// thread, since opening may take long (a sound server) or never end.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Opens the device, not yet playing; false when there is none. `obtained` is what it gave.
  virtual bool Open(const AudioFormat& wanted, FillBlock fill, void* context,
                    AudioFormat& obtained) = 0;
  // Starts the calls to `fill`.
  virtual void Play() = 0;
  // Stops the calls (waiting for one under way, and cutting short a wait for a block's time)
  // and lets the device go, so that it wakes nothing while closed.
  virtual void Close() = 0;
};

}  // namespace duo
