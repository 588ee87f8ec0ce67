#include "session/session.h"

#include "flow/program.h"
#include "session/exit_status.h"

namespace duo {

int RunSession(const SessionPorts& ports, const Options& options, DealLog& log,
               GameRecorder* recorder, const SessionClosing& closing) {
  const std::unique_ptr<Speaker> speaker = ports.makeSpeaker();
  Console console(ports.display, ports.keyboard, *speaker);
  int status = kSuccessStatus;
  try {
    status = RunProgram(console, ports.clock, options.deal, log, recorder, ports.events);
  } catch (const SessionEnd& end) {
    status = end.status;
  } catch (...) {
    console.StopTone();
    throw;
  }
  console.StopTone();
  if (closing) {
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
