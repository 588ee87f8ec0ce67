/*
 * Places tones given in clock seconds on a sample timeline and renders them block by block for a
 * device. New tones and bells pass through Place, which moves late ones; Fill catches up with the
 * clock when the device is too far behind, then renders. One mutex guards the renderer and the
 * delay and end marks that must move with it, so callers of Place and CatchUp hold it already.
 */
#include "sound/tone_feed.h"

#include <algorithm>
#include <cmath>

#include "sound/bell.h"

namespace duo {

namespace {

// How far ahead of the clock the device may take samples, and how far behind it may fall before
// it loses its backlog: two blocks, and never less than a moment of a loaded machine.
constexpr int kAheadBlocks = 2;
constexpr int kBehindBlocks = 2;
constexpr double kBehindSeconds = 0.02;

}  // namespace

ToneFeed::ToneFeed(Clock& clock, int rate, int blockFrames)
    : clock_(clock), renderer_(rate), blockFrames_(blockFrames) {
  lastSound_ = clock_.Now();
  // Without this the renderer would stand at sample 0 and the first block would count as far
  // behind the clock.
  renderer_.Skip(TimelineNow());
  lastEnd_ = renderer_.Position();
}

std::int64_t ToneFeed::TimelineNow() const {
  return SampleAt(clock_.Now(), renderer_.Rate());
}

void ToneFeed::Start(const Tone& tone, int spareBlocks) {
  std::lock_guard lock(mutex_);
  const int rate = renderer_.Rate();
  // Tries the last group's delay first. At 48000 Hz with 512-frame blocks the delay is 1024: a
  // tone ending at 1.0 s ends at sample 49024, and one starting at 1.0 s lands there too, so it
  // continues the group.
  ScheduledTone placed{tone.frequency, SampleAt(tone.start, rate) + delay_,
                       SampleAt(tone.end, rate) + delay_};
  if (placed.start != lastEnd_) {
    // Not back to back with the last tone: a new group, kAheadBlocks blocks after its time and
    // the spare ones.
    delay_ = (kAheadBlocks + spareBlocks) * blockFrames_;
    placed = {tone.frequency, SampleAt(tone.start, rate) + delay_,
              SampleAt(tone.end, rate) + delay_};
  }
  Place(placed);
}

void ToneFeed::Place(ScheduledTone tone) {
  const auto& queued = renderer_.Queued();
  std::int64_t earliest = renderer_.Position();
  if (!queued.empty()) {
    earliest = std::max(earliest, queued.back().end);
  }
  if (tone.start < earliest) {
    // Samples up to here are given or taken: the group sounds later, whole.
    const std::int64_t late = earliest - tone.start;
    tone.start += late;
    tone.end += late;
    // The tones that follow get the larger delay too, so their starts still meet lastEnd_.
    delay_ += late;
  }
  renderer_.Add(tone);
  lastEnd_ = tone.end;
}

void ToneFeed::Stop() {
  std::lock_guard lock(mutex_);
  renderer_.Clear();
  bellEnd_ = 0;
}

void ToneFeed::Bell(double seconds) {
  std::lock_guard lock(mutex_);
  const int rate = renderer_.Rate();
  const std::int64_t start = TimelineNow() + kAheadBlocks * blockFrames_;
  if (JoinsLastBell(std::max(start, renderer_.Position()), bellEnd_)) {
    return;
  }
  // Set before Place, which adds any lateness to it.
  delay_ = kAheadBlocks * blockFrames_;
  Place({kBellFrequency, start, start + SampleAt(seconds, rate)});
  // Read back from lastEnd_ because Place may have moved the ring later.
  bellEnd_ = lastEnd_;
}

std::int64_t ToneFeed::Position() {
  std::lock_guard lock(mutex_);
  return renderer_.Position();
}

bool ToneFeed::HasSound() {
  std::lock_guard lock(mutex_);
  return !renderer_.Queued().empty();
}

double ToneFeed::Lead() const {
  std::lock_guard lock(mutex_);
  // The blocks the device may be ahead plus the one it is taking: 3 * 512 / 48000 = 0.032 s.
  return static_cast<double>((kAheadBlocks + 1) * blockFrames_) / renderer_.Rate();
}

void ToneFeed::UseFormat(int rate, int blockFrames) {
  std::lock_guard lock(mutex_);
  blockFrames_ = blockFrames;
  if (rate == renderer_.Rate()) {
    return;
  }
  const double ratio = static_cast<double>(rate) / renderer_.Rate();
  // Equal samples convert to equal samples, so back-to-back tones keep their shared boundary.
  auto convert = [&](std::int64_t sample) {
    return std::llround(static_cast<double>(sample) * ratio);
  };
  ToneRenderer renderer(rate);
  renderer.Skip(convert(renderer_.Position()));
  for (const ScheduledTone& tone : renderer_.Queued()) {
    renderer.Add({tone.frequency, convert(tone.start), convert(tone.end)});
  }
  renderer_ = renderer;
  delay_ = convert(delay_);
  lastEnd_ = convert(lastEnd_);
  bellEnd_ = convert(bellEnd_);
}

double ToneFeed::DueTime(std::size_t count) {
  std::lock_guard lock(mutex_);
  // At position 48000, taking 512 samples with 512-frame blocks gives 47488, or about 0.989 s at
  // 48000 Hz: the block then ends two blocks ahead of the clock.
  const std::int64_t last = renderer_.Position() + static_cast<std::int64_t>(count) -
                            static_cast<std::int64_t>(kAheadBlocks) * blockFrames_;
  return static_cast<double>(last) / renderer_.Rate();
}

void ToneFeed::CatchUp(std::int64_t now) {
  const auto& queued = renderer_.Queued();
  const std::int64_t position = renderer_.Position();
  if (!queued.empty() && queued.front().start >= position && queued.front().start < now) {
    // Nothing of the next group has sounded: it moves later whole, its first samples kept.
    const std::int64_t late = now - queued.front().start;
    // Must precede the skip, which drops tones that end by its target and cuts into those that
    // start before it.
    renderer_.Delay(late);
    delay_ += late;
    lastEnd_ += late;
    bellEnd_ += late;
  }
  renderer_.Skip(now - position);
}

bool ToneFeed::Fill(std::int16_t* out, std::size_t count, double idleSeconds) {
  const double now = clock_.Now();
  std::lock_guard lock(mutex_);
  const std::int64_t timeline = SampleAt(now, renderer_.Rate());
  // At 48000 Hz the time floor is 960 samples: 512-frame blocks allow 1024, 256-frame blocks get
  // 960 instead of 512.
  const std::int64_t behind = std::max<std::int64_t>(kBehindBlocks * blockFrames_,
                                                     SampleAt(kBehindSeconds, renderer_.Rate()));
  if (renderer_.Position() < timeline - behind) {
    CatchUp(timeline);
  }
  const auto& queued = renderer_.Queued();
  const std::int64_t end = renderer_.Position() + static_cast<std::int64_t>(count);
  // Checked before rendering, which may remove a tone that finishes inside this block.
  if (!queued.empty() && queued.front().start < end) {
    lastSound_ = now;
  }
  renderer_.Render(out, count);
  // A tone still queued for later keeps this false, however long the silence has been.
  return renderer_.Queued().empty() && now - lastSound_ >= idleSeconds;
}

}  // namespace duo
