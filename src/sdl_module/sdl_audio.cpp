#include "sdl_module/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "sdl_module/sdl_quiet.h"

namespace duo {

namespace {

using Seconds = std::chrono::duration<double>;

// The longest wait for a block's time before the fill is asked again.
constexpr Seconds kLongestPace{0.1};

struct SdlAudio {
  SDL_AudioDeviceID id = 0;
  DuoSdlFillBlock fill = nullptr;
  void* context = nullptr;
  std::mutex mutex;
  std::condition_variable changed;
  bool closing = false;
};

// SDL's audio thread holds the device's lock around the callback and takes it again as soon as
// the block is written, and closing the device needs that lock. On a sink that never blocks
// (ALSA's null device) a device paced by waits in the callback holds the lock nearly all the
// time, so a close would wait for seconds: a close first ends the wait under way and every
// later one, and the thread then only hands over silence until SDL stops it.
void RenderBlock(void* userdata, Uint8* stream, int length) {
  auto& audio = *static_cast<SdlAudio*>(userdata);
  // The format is AUDIO_S16SYS (no format change allowed), so the buffer holds int16 samples.
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  const auto count = static_cast<std::size_t>(length) / sizeof(std::int16_t);
  std::unique_lock lock(audio.mutex);
  while (!audio.closing) {
    lock.unlock();
    const double wait = audio.fill(audio.context, out, count);
    lock.lock();
    if (wait <= 0) {
      return;
    }
    // Early for the block: the device keeps the timeline's pace.
    audio.changed.wait_for(lock, std::min(Seconds(wait), kLongestPace),
                           [&] { return audio.closing; });
  }
  std::memset(stream, 0, static_cast<std::size_t>(length));
}

}  // namespace

void* OpenSdlAudio(const DuoSdlAudioFormat* wanted, DuoSdlFillBlock fill, void* context,
                   DuoSdlAudioFormat* obtained) {
  QuietSdl quiet;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "DUO-DROP");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return nullptr;
  }
  auto* audio = new SdlAudio;
  audio->fill = fill;
  audio->context = context;
  SDL_AudioSpec asked{};
  asked.freq = wanted->rate;
  asked.format = AUDIO_S16SYS;
  asked.channels = 1;
  asked.samples = static_cast<Uint16>(wanted->blockFrames);
  asked.callback = RenderBlock;
  asked.userdata = audio;
  SDL_AudioSpec given{};
  audio->id =
      SDL_OpenAudioDevice(nullptr, 0, &asked, &given,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (audio->id == 0) {
    delete audio;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  *obtained = {given.freq, given.samples};
  return audio;
}

void PlaySdlAudio(void* device) {
  SDL_PauseAudioDevice(static_cast<SdlAudio*>(device)->id, 0);
}

void CloseSdlAudio(void* device) {
  QuietSdl quiet;
  auto* audio = static_cast<SdlAudio*>(device);
  {
    std::lock_guard lock(audio->mutex);
    audio->closing = true;
    audio->changed.notify_all();
  }
  // Closing waits for the audio thread, so no block is rendered after it.
  SDL_CloseAudioDevice(audio->id);
  delete audio;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace duo
