/*
 * Turns a front's options into settings and a deal plan, plays the program on its ports, and
 * brings a normal return and a SessionEnd to one exit status.
 */
#include "session/session.h"

#include "flow/program.h"
#include "session/exit_status.h"

namespace duo {
namespace {

DealPlan PlanOf(const Options& options) {
  return DealPlan{.firstDeal = options.deal,
                  .dayOfDeal = options.daily ? std::optional(options.today) : std::nullopt,
                  .winnableOnly = options.winnable};
}

}  // namespace

Settings SettingsOf(const Options& options) {
  Settings settings;
  settings.quiet = options.quiet;
  return settings;
}

int RunSession(const SessionPorts& ports, const Options& options, DealLog& log,
               GameRecorder* recorder, const SessionClosing& closing) {
  const Settings settings = SettingsOf(options);
  // Made before the Console, so that it is destroyed after it on every way out.
  const std::unique_ptr<Speaker> speaker = ports.makeSpeaker(settings);
  Console console(ports.display, ports.keyboard, *speaker, settings);
  int status = kSuccessStatus;
  try {
    status = RunProgram(console, ports.clock, PlanOf(options), log, recorder, ports.events);
  } catch (const SessionEnd& end) {
    status = end.status;
  } catch (...) {
    // The rethrow skips the stop below, so the tone is stopped here too.
    console.StopTone();
    throw;
  }
  console.StopTone();
  if (closing) {
    // Outside the try: a SessionEnd thrown from here reaches the caller and does not become the
    // status.
    closing(console, status);
  }
  return status;
}

std::string DealLines(const DealLog& log) {
  std::string lines;
  for (const DealRecord& record : log) {
    lines += DealLine(record) + "\n";
  }
  return lines;
}

}  // namespace duo
