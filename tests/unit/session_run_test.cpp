/*
 * Runs whole sessions on fake ports and checks the order in which they end. The speaker and the
 * closing callback both write to one list of events, so the tone's stop, the closing and the
 * speaker's destruction can be compared as a sequence. The keys typed, or an exception thrown from
 * the keyboard's hook, decide how a run ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "session/exit_status.h"
#include "session/session.h"
#include "support/fakes.h"

namespace duo {
namespace {

// The session's speaker, which the session owns: says what it did in `events`.
class LoggedSpeaker : public Speaker {
 public:
  LoggedSpeaker(test::FakeClock& clock, std::vector<std::string>& events)
      : clock_(clock), events_(events) {}
  // Writes to the list as it is destroyed, so the list must outlive the speaker; SessionRun holds
  // the list and outlives the call to RunSession.
  ~LoggedSpeaker() override { events_.push_back("speaker gone"); }
  double Now() override { return clock_.Now(); }
  void WaitUntil(double t) override { clock_.WaitUntil(t); }
  void Start(const Tone&) override {}
  void Stop() override { events_.push_back("tone stopped"); }
  void Bell() override {}

 private:
  test::FakeClock& clock_;
  std::vector<std::string>& events_;
};

struct SessionRun {
  int Run(const std::string& keys, std::function<void()> atKey = {}) {
    keyboard.Type(keys);
    keyboard.beforeKey = std::move(atKey);
    const SessionPorts ports{display, keyboard, clock, [this](const Settings&) {
                               events.push_back("speaker made");
                               return std::make_unique<LoggedSpeaker>(clock, events);
                             }};
    Options options;
    // A fixed deal, so that the log's line can be compared word for word, as in "deal 42: not
    // finished".
    options.deal = 42;
    return RunSession(ports, options, log, nullptr, [this](Console&, int status) {
      events.push_back("closing " + std::to_string(status));
    });
  }
  test::FakeClock clock;
  test::MemoryDisplay display;
  test::ScriptedKeyboard keyboard;
  DealLog log;
  std::vector<std::string> events;
};

// Every way a run ends gives its status to the front's closing, after the tone has stopped and
// while the speaker is still there.
TEST(Session, EveryEndStopsTheToneThenClosesWithItsStatus) {
  struct Case {
    const char* name;
    std::string keys;
    bool signalAtFirstKey;
    int status;
    std::string dealLines;
  };
  const std::vector<Case> cases{
      {"declined at the ready question", "y\rn\r", false, kSuccessStatus, ""},
      {"input ended mid-game", "n\r", false, kInputEndedStatus, "deal 42: not finished\n"},
      {"a signal", "", true, SignalStatus(15), ""},
  };
  for (const Case& c : cases) {
    SessionRun run;
    // The hook throws SessionEnd when it is first called in the signal case and does nothing in
    // the others, which end by their keys alone.
    const int status = run.Run(c.keys, [&] {
      if (c.signalAtFirstKey) {
        throw SessionEnd{SignalStatus(15)};
      }
    });
    EXPECT_EQ(status, c.status) << c.name;
    const std::string closing = "closing " + std::to_string(c.status);
    // The speaker's making and the three closing events make four; with fewer, end() - 3 below
    // could reach the first event or go before the list.
    ASSERT_GE(run.events.size(), 4u) << c.name;
    EXPECT_EQ(run.events.front(), "speaker made") << c.name;
    // Only the tail is compared, since a run may stop the tone earlier too.
    EXPECT_EQ(std::vector<std::string>(run.events.end() - 3, run.events.end()),
              (std::vector<std::string>{"tone stopped", closing, "speaker gone"}))
        << c.name;
    EXPECT_EQ(DealLines(run.log), c.dealLines) << c.name;
  }
}

// An exception other than SessionEnd leaves RunSession for its caller, and the speaker is still
// destroyed on the way out. The stop stands directly before that destruction, with no closing
// between them.
TEST(Session, AnErrorStopsTheToneAndGoesOnWithNoClosing) {
  SessionRun run;
  EXPECT_THROW(run.Run("", [] { throw std::runtime_error("lost the display"); }),
               std::runtime_error);
  ASSERT_GE(run.events.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(run.events.end() - 2, run.events.end()),
            (std::vector<std::string>{"tone stopped", "speaker gone"}));
}

}  // namespace
}  // namespace duo
