#pragma once

#include <cstdint>
#include <vector>

#include "console/ports.h"
#include "sound/tone_renderer.h"

namespace duo::web {

// The speaker on Web Audio. The page's audio pump (front.js) asks for every block of samples
// before it schedules the block on the audio clock, back to back, so that a sweep has no gaps;
// the time is the number of samples rendered so far, and the program waits on it, woken by the
// pump. Until the browser lets the page sound (its first key), the pump renders the blocks on the
// steady clock and drops them, so the game's timing is the same. With nothing to sound and
// nobody waiting the pump rests, and the timeline with it; a tone, the bell or a wait starts it.
class WebSpeaker : public Speaker {
 public:
  // The bell rings for `bellSeconds`.
  explicit WebSpeaker(double bellSeconds);
  ~WebSpeaker() override;
  WebSpeaker(const WebSpeaker&) = delete;
  WebSpeaker& operator=(const WebSpeaker&) = delete;

  double Now() override;
  void WaitUntil(double t) override;
  double Lead() const override;
  // Blocks only when a tone is already waiting to start beyond the lead.
  void Start(const Tone& tone) override;
  void Stop() override;
  void Bell() override;
  // Nothing is heard before the first key and while the sound is off: the tones are dropped then,
  // and the Console waits for a run of them once.
  bool TonesHeard() override;

  // The pump's side: the next block of samples, and a wake for a program waiting on them.
  const std::int16_t* Render(int frames);

 private:
  void WaitForSample(std::int64_t target);
  void Wake();

  ToneRenderer renderer_;
  std::vector<std::int16_t> block_;
  double bellSeconds_;
  std::int64_t bellEnd_ = 0;
  std::int64_t wakeAt_ = -1;  // the sample a waiting program wants, or -1
  bool pumping_ = false;
  int quietBlocks_ = 0;
};

}  // namespace duo::web
