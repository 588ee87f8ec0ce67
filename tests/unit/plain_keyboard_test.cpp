// The plain front's answers: a line of input as the keys a typed line gives, and the "?" line
// that reads the table again, on the fakes with the input through a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "plain/line_keyboard.h"
#include "support/plain_rig.h"
#include "support/typed_text.h"

namespace duo::plain {
namespace {

// Other keys (the bytes that type nothing) shown as "<.>".
std::string Spelled(const std::vector<Key>& keys) {
  return test::TypedText(keys, "<.>");
}

TEST(PlainKeys, ALineIsItsKeysThenEnter) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "\r"},
      {"2", "2\r"},
      {" y ", " y \r"},
      {"7\b2", "7\b2\r"},
      {"7\x7f", "7\b\r"},
      {"a\tb\x1b", "a<.>b<.>\r"},  // control bytes type nothing
      {"\xc3\xa9", "<.><.>\r"},    // nor does a character beyond ASCII
  };
  for (const auto& [line, keys] : cases) {
    EXPECT_EQ(Spelled(KeysOfLine(line)), keys) << line;
  }
}

TEST(PlainKeys, TheLastLineCountsWithoutALineFeedAndThenInputEnds) {
  test::PlainRig rig("y\ny\n\nn");  // ENTER at the pair question passes; n ends the next
  rig.lines.NextKey();
  std::string spelled;
  for (;;) {
    const Key key = rig.lines.NextKey();
    if (key.kind == Key::Kind::End) {
      break;
    }
    spelled += Spelled({key});
  }
  EXPECT_EQ(spelled, "\ry\r\rn\r");
  EXPECT_TRUE(rig.lines.Ended());
  EXPECT_EQ(rig.lines.NextKey().kind, Key::Kind::End) << "and stays ended";
}

// LF, CR and CR LF each end one line, as different systems and bots send them; a CR LF split
// across two reads is still one line end.
TEST(PlainKeys, EveryLineEndEndsOneLine) {
  test::PlainRig rig("a\rb\r\nc\n\r\nd\r\re");
  std::string spelled;
  for (Key key = rig.lines.NextKey(); key.kind != Key::Kind::End; key = rig.lines.NextKey()) {
    spelled += key.kind == Key::Kind::Enter ? std::string("|") : Spelled({key});
  }
  EXPECT_EQ(spelled, "a|b|c||d||e|");
}

std::string SpelledUntilEnd(LineKeyboard& lines) {
  std::string spelled;
  for (Key key = lines.NextKey(); key.kind != Key::Kind::End; key = lines.NextKey()) {
    spelled += Spelled({key});
  }
  return spelled;
}

// On a terminal, Ctrl-D after an unended line gives the line, a second one the end of input;
// the terminal is still there to read, but the game has ended its input and reads no more.
TEST(PlainKeys, OnATerminalTheEndAfterAnUnendedLineIsTheEnd) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  const std::string typed = "n\x04\x04y\n\x04";  // the last, lest a fault wait for ever
  ASSERT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  narrator::Narrator narrator{[](const std::string&) {}};
  LineKeyboard lines(terminal, narrator);
  EXPECT_EQ(SpelledUntilEnd(lines), "n\r");
  close(terminal);
  close(master);
}

void Unheeded(int) {}

// A signal (a resize, a Ctrl-Z and fg) that interrupts the wait for input is no end of it.
TEST(PlainKeys, ASignalWhileWaitingForALineEndsNothing) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  struct sigaction action {};
  struct sigaction before {};
  action.sa_handler = Unheeded;  // no SA_RESTART: the wait is interrupted
  sigaction(SIGWINCH, &action, &before);
  const pthread_t reader = pthread_self();
  std::thread typist([&] {
    for (int i = 0; i < 10; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      pthread_kill(reader, SIGWINCH);
    }
    [[maybe_unused]] ssize_t written = write(ends[1], "y\n", 2);
    close(ends[1]);
  });
  narrator::Narrator narrator{[](const std::string&) {}};
  LineKeyboard lines(ends[0], narrator);
  EXPECT_EQ(SpelledUntilEnd(lines), "y\r");
  typist.join();
  sigaction(SIGWINCH, &before, nullptr);
  close(ends[0]);
}

// A line past the longest one a terminal keeps is cut there, its rest dropped up to its line
// feed: input with no line feeds never grows without bound, and the next line is whole.
TEST(PlainKeys, ALineLongerThanATerminalKeepsIsCutAndTheNextIsWhole) {
  test::PlainRig rig(std::string(3 * kLongestLine + 5, 'x') + "\ny\n");
  std::string spelled;
  for (Key key = rig.lines.NextKey(); key.kind != Key::Kind::End; key = rig.lines.NextKey()) {
    spelled += Spelled({key});
  }
  EXPECT_EQ(spelled, std::string(kLongestLine, 'x') + "\ry\r");
}

// "?" at any question reads the table where one is shown and asks again, touching nothing of
// the game: no bell, no "Redo from start", and never taken as the answer.
TEST(PlainKeys, AQuestionMarkAtAnyQuestionReadsTheTableAndAsksAgain) {
  test::PlainRig rig("?\ny\n ? \ny\n?\n\n?\n");
  EXPECT_EQ(rig.Run(7), 1) << "the input ends";
  const std::vector<std::string> title = {"The Solitaire Game of DUO-DROP", "A game of even pairs",
                                          "for one player", "Need Instructions (Y/N) ?",
                                          "Need Instructions (Y/N) ?"};
  ASSERT_GT(rig.said.size(), title.size());
  EXPECT_EQ(std::vector<std::string>(rig.said.begin(), rig.said.begin() + 5), title);
  const auto ready = std::find(rig.said.begin(), rig.said.end(), "READY TO PLAY (Y/N) ?");
  const std::vector<std::string> expected = {
      "READY TO PLAY (Y/N) ?",
      "READY TO PLAY (Y/N) ?",
      "game 1, deal 7",
      "six of clubs, place 1; 39 left",
      "eight of hearts, place 2; 38 left",
      "EVEN PAIR (Last number) ?",
      "six of clubs, place 1",
      "eight of hearts, place 2",
      "38 left",
      "EVEN PAIR (Last number) ?",
      "four of clubs, place 3; 37 left",
      "pair or pass?",
      "six of clubs, place 1",
      "eight of hearts, place 2",
      "four of clubs, place 3",
      "37 left",
      "EVEN PAIR (Last number) ?",
  };
  EXPECT_EQ(std::vector<std::string>(ready, rig.said.end()), expected);
  EXPECT_TRUE(rig.speaker.bells.empty());
  EXPECT_EQ(rig.memory.shown.At(16, 1).code, ' ') << "nothing refused on the screen";
}

// Only "?" alone reads the table: "?x" is a claim like any other, refused.
TEST(PlainKeys, AQuestionMarkWithMoreIsAClaim) {
  test::PlainRig rig("n\n?x\n");
  EXPECT_EQ(rig.Run(7), 1) << "the input ends";
  EXPECT_EQ(std::count(rig.said.begin(), rig.said.end(), "six of clubs, place 1"), 0)
      << "the table read";
}

[[noreturn]] void ReadFromNoDescriptor() {
  alarm(5);  // a read retried for ever ends here, by the alarm
  const int fd = dup(STDIN_FILENO);
  narrator::Narrator narrator{[](const std::string&) {}};
  LineKeyboard lines(fd, narrator);
  close(fd);  // gone under the keyboard
  std::exit(lines.NextKey().kind == Key::Kind::End ? 0 : 1);
}

TEST(PlainKeysDeathTest, AnInputWhoseDescriptorIsGoneEndsAtOnce) {
  EXPECT_EXIT(ReadFromNoDescriptor(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace duo::plain
