#include <gtest/gtest.h>

#include <memory>

#include "sound/deferred_speaker.h"
#include "support/fakes.h"

namespace duo {
namespace {

TEST(DeferredSpeaker, OpensAtTheFirstSoundOnly) {
  test::FakeClock clock;
  test::RecordingSpeaker* opened = nullptr;
  int opens = 0;
  DeferredSpeaker speaker([&] {
    ++opens;
    auto recording = std::make_unique<test::RecordingSpeaker>(clock);
    opened = recording.get();
    return recording;
  });
  test::MemoryDisplay display;
  test::ScriptedKeyboard keyboard;
  Console console(display, keyboard, speaker);

  console.ClearScreen();
  console.PrintText("title", EndLine::Yes);
  console.StopTone();  // as a new game does before its first card
  EXPECT_EQ(opens, 0);

  console.PlayTone(12500, 0.5f);
  console.PlayTone(12500, 0.5f);
  console.Beep();
  EXPECT_EQ(opens, 1);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->tones.size(), 2u);
  EXPECT_EQ(opened->bells.size(), 1u);
  // Once open, a stop reaches it: the next game's silence.
  console.StopTone();
  EXPECT_EQ(opened->stops.size(), 1u);
}

}  // namespace
}  // namespace duo
