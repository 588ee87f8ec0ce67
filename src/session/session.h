#pragma once

// One run of the program, for every front. A front makes its ports (its display, keyboard and
// clock, and a way to make its speaker) and calls RunSession, which owns the run: it makes the
// Console, plays the whole program (flow/program.h), ends it on a SessionEnd, stops the tone and
// returns the exit status (session/exit_status.h). Whatever the front does before and after
// (taking the terminal, writing the deal lines, keeping the record) stays the front's.
//
// The interface, kept stable for every front:
//   SessionPorts{display, keyboard, clock, makeSpeaker, events}: the ports, which must outlive
//     the call; makeSpeaker is called once, before the run begins, with the run's settings, and
//     its speaker lives until the call returns (a front whose device is slow to open gives a
//     DeferredSpeaker, sound/); events (may be null) hears what happens in the game
//     (play/events.h).
//   RunSession(ports, options, log, recorder, closing):
//     - makes the run's settings from the options once (SettingsOf) and hands them to
//       makeSpeaker and the Console: no front reads a setting of sound or pace itself;
//     - plays with options.deal as the first deal (or, with options.daily, the deal of the day
//       options.today), the others winnable ones with options.winnable; every game goes into `log`,
//       and to `recorder` (may be null) as its outcome is decided;
//     - a SessionEnd (a signal, an end of input, a window closed) ends the run with its status;
//     - `closing` (may be empty), when given, is called once the run is over and its tone
//       stopped, with the Console and the speaker still there: the front gives its device back
//       or shows its last screen there, before the speaker goes;
//     - any other exception stops the tone and goes on to the caller, with no `closing`.
//   DealLines(log): the log's deal lines ("deal N: ..."), each ending with a line feed.

#include <functional>
#include <memory>
#include <string>

#include "cli/options.h"
#include "console/console.h"
#include "console/ports.h"
#include "console/settings.h"
#include "play/deal_log.h"
#include "play/events.h"
#include "play/recorder.h"

namespace duo {

struct SessionPorts {
  Display& display;
  Keyboard& keyboard;
  Clock& clock;
  SpeakerMaker makeSpeaker;
  // Told of everything that happens in the game, for a front that says it (may be null).
  GameEvents* events = nullptr;
};

// Called with the Console and the run's status once the run is over and the tone stopped.
using SessionClosing = std::function<void(Console& console, int status)>;

// The settings of sound and pace that the options give.
Settings SettingsOf(const Options& options);

int RunSession(const SessionPorts& ports, const Options& options, DealLog& log,
               GameRecorder* recorder, const SessionClosing& closing = {});

std::string DealLines(const DealLog& log);

}  // namespace duo
