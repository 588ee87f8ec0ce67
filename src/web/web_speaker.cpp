#include "web/web_speaker.h"

#include <emscripten.h>

#include "sound/bell.h"
#include "web/page.h"

namespace duo::web {

namespace {

// The rate the SDL speaker asks for too, so that both render the same tones; blocks of about
// 11 ms, which a page's timers keep up with.
constexpr int kRate = 48000;
constexpr int kBlockFrames = 512;
// The program is woken this many blocks before the sample it waits for: the pump schedules no
// further block before the woken program has queued its next tone.
constexpr std::int64_t kLeadSamples = 2 * kBlockFrames;
// Blocks rendered with nothing queued and nobody waiting before the pump rests; its timeline
// stands still meanwhile, and the next tone starts where it stopped.
constexpr int kQuietBlocksToRest = 2;

}  // namespace

WebSpeaker::WebSpeaker(double bellSeconds)
    : renderer_(kRate), block_(kBlockFrames), bellSeconds_(bellSeconds) {
  duo_web_audio_start(this, kRate, kBlockFrames);
}

WebSpeaker::~WebSpeaker() {
  // The page's timers outlive the program: the pump must not render into a speaker that is gone.
  duo_web_audio_stop();
}

double WebSpeaker::Now() {
  return static_cast<double>(renderer_.Position()) / kRate;
}

double WebSpeaker::Lead() const {
  return static_cast<double>(kLeadSamples) / kRate;
}

void WebSpeaker::WaitUntil(double t) {
  WaitForSample(SampleAt(t, kRate));
}

void WebSpeaker::WaitForSample(std::int64_t target) {
  if (renderer_.Position() < target) {
    Wake();
  }
  while (renderer_.Position() < target) {
    wakeAt_ = target;
    duo_web_audio_wait();
  }
  wakeAt_ = -1;
}

bool WebSpeaker::TonesHeard() {
  return duo_web_audio_heard() != 0;
}

void WebSpeaker::Start(const Tone& tone) {
  if (!TonesHeard()) {
    return;
  }
  const auto& queued = renderer_.Queued();
  if (!queued.empty() && queued.back().start > renderer_.Position() + kLeadSamples) {
    WaitForSample(queued.back().start - kLeadSamples);
  }
  renderer_.Add({tone.frequency, SampleAt(tone.start, kRate), SampleAt(tone.end, kRate)});
  Wake();
}

void WebSpeaker::Stop() {
  renderer_.Clear();
  bellEnd_ = 0;  // the bell went with the tones
}

void WebSpeaker::Bell() {
  RingBell(renderer_, bellEnd_, bellSeconds_);
  Wake();
  duo_web_bell();
}

void WebSpeaker::Wake() {
  quietBlocks_ = 0;
  if (!pumping_) {
    pumping_ = true;
    duo_web_audio_resume();
  }
}

const std::int16_t* WebSpeaker::Render(int frames) {
  if (static_cast<std::size_t>(frames) > block_.size()) {
    block_.resize(static_cast<std::size_t>(frames));
  }
  renderer_.Render(block_.data(), static_cast<std::size_t>(frames));
  if (wakeAt_ >= 0 && renderer_.Position() >= wakeAt_) {
    wakeAt_ = -1;
    duo_web_audio_wake();
  }
  // A cleared tone fades out within the block after it: then the pump may rest.
  quietBlocks_ = renderer_.Queued().empty() && wakeAt_ < 0 ? quietBlocks_ + 1 : 0;
  if (quietBlocks_ >= kQuietBlocksToRest) {
    pumping_ = false;
    duo_web_audio_pause();
  }
  return block_.data();
}

}  // namespace duo::web

extern "C" EMSCRIPTEN_KEEPALIVE const std::int16_t* duo_web_render_audio(void* speaker,
                                                                         int frames) {
  return static_cast<duo::web::WebSpeaker*>(speaker)->Render(frames);
}
