/*
 * Runs a mono 16-bit SDL playback device behind an opaque pointer. The record made at the open
 * carries the caller's fill function and context to SDL's audio thread, and is freed by the close
 * or by an open that fails. SDL opens devices paused, so no block is asked for before the play
 * call.
 */
#include "sound/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstdint>

#include "sound/sdl/sdl_quiet.h"

namespace duo {

namespace {

struct SdlAudio {
  SDL_AudioDeviceID id = 0;
  FillBlock fill = nullptr;
  void* context = nullptr;
};

// SDL counts the buffer in bytes but the fill function in samples: 1024 bytes are 512 samples.
void RenderBlock(void* userdata, Uint8* stream, int length) {
  auto* audio = static_cast<SdlAudio*>(userdata);
  // The format is AUDIO_S16SYS (no format change allowed), so the buffer holds int16 samples.
  audio->fill(audio->context, reinterpret_cast<std::int16_t*>(stream),
              static_cast<std::size_t>(length) / sizeof(std::int16_t));
}

}  // namespace

void* OpenSdlAudio(const AudioFormat& wanted, FillBlock fill, void* context,
                   AudioFormat* obtained) {
  QuietSdl quiet;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "DUO-DROP");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return nullptr;
  }
  auto* audio = new SdlAudio{0, fill, context};
  SDL_AudioSpec asked{};
  asked.freq = wanted.rate;
  asked.format = AUDIO_S16SYS;
  asked.channels = 1;
  asked.samples = static_cast<Uint16>(wanted.blockFrames);
  asked.callback = RenderBlock;
  asked.userdata = audio;
  SDL_AudioSpec given{};
  audio->id =
      SDL_OpenAudioDevice(nullptr, 0, &asked, &given,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  // SDL counts subsystem starts, so this path must undo the one above, just as the close does for
  // a device that opened.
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
  // Closing waits for the audio thread, so no block is rendered after it.
  SDL_CloseAudioDevice(audio->id);
  delete audio;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace duo
