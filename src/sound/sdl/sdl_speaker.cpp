#include "sound/sdl/sdl_speaker.h"

#include <SDL.h>

#include <cstdint>
#include <exception>
#include <utility>

#include "sound/device_speaker.h"
#include "sound/sdl/sdl_quiet.h"

namespace duo {

namespace {

constexpr int kWantedRate = 48000;
constexpr int kWantedFrames = 512;

// What the audio thread reaches through SDL's user data; filled in once the speaker exists, and
// the device plays only from then on.
struct Link {
  DeviceSpeaker* speaker = nullptr;
};

void RenderBlock(void* userdata, Uint8* stream, int length) {
  auto* speaker = static_cast<Link*>(userdata)->speaker;
  // The format is AUDIO_S16SYS (no format change allowed), so the buffer holds int16 samples.
  speaker->Fill(reinterpret_cast<std::int16_t*>(stream),
                static_cast<std::size_t>(length) / sizeof(std::int16_t));
}

class SdlSpeaker final : public DeviceSpeaker {
 public:
  SdlSpeaker(Clock& clock, SDL_AudioDeviceID device, const SDL_AudioSpec& obtained,
             std::unique_ptr<Link> link)
      : DeviceSpeaker(clock, obtained.freq, obtained.samples),
        device_(device),
        link_(std::move(link)) {
    link_->speaker = this;
    SDL_PauseAudioDevice(device_, 0);
  }

  ~SdlSpeaker() override {
    QuietSdl quiet;
    // Closing waits for the audio thread, so no block is rendered into a speaker being destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_Quit();
  }

  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

 private:
  SDL_AudioDeviceID device_;
  std::unique_ptr<Link> link_;
};

}  // namespace

std::unique_ptr<Speaker> OpenSdlSpeaker(Clock& clock) {
  QuietSdl quiet;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "DUO-DROP");
  if (SDL_Init(SDL_INIT_AUDIO) != 0) {
    return nullptr;
  }
  auto link = std::make_unique<Link>();
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kWantedFrames;
  wanted.callback = RenderBlock;
  wanted.userdata = link.get();
  SDL_AudioSpec obtained{};
  SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device == 0) {
    SDL_Quit();
    return nullptr;
  }
  try {
    return std::make_unique<SdlSpeaker>(clock, device, obtained, std::move(link));
  } catch (const std::exception&) {
    SDL_CloseAudioDevice(device);
    SDL_Quit();
    return nullptr;
  }
}

}  // namespace duo
