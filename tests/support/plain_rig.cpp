/*
 * Runs the whole program on fakes, with its answers read from a pipe filled beforehand, and
 * gathers the lines said and then one line for each logged deal.
 */
#include "support/plain_rig.h"

#include <unistd.h>

#include <stdexcept>

#include "flow/program.h"

namespace duo::test {
namespace {

int PipeHolding(const std::string& input) {
  int ends[2];
  if (pipe(ends) != 0) {
    throw std::runtime_error("cannot make a pipe");
  }
  // A pipe holds 64 KiB without a reader: more than any game's answers.
  if (write(ends[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    throw std::runtime_error("cannot write the input into the pipe");
  }
  // With the writing end closed, the reader meets the end of input after the last answer instead
  // of blocking.
  close(ends[1]);
  return ends[0];
}

}  // namespace

// `input` is declared before `lines`, so the pipe is ready when the keyboard takes it.
PlainRig::PlainRig(const std::string& text) : input(PipeHolding(text)), lines(input, narrator) {}

PlainRig::~PlainRig() {
  close(input);
}

int PlainRig::Run(std::uint32_t deal) {
  try {
    return RunProgram(console, clock, deal, log, nullptr, &narrator);
  } catch (const SessionEnd& end) {
    return end.status;
  }
}

std::vector<std::string> PlainOutputOnFakes(std::uint32_t deal, const std::string& input) {
  PlainRig rig(input);
  rig.Run(deal);
  std::vector<std::string> out = rig.said;
  for (const DealRecord& record : rig.log) {
    out.push_back(DealLine(record));
  }
  return out;
}

}  // namespace duo::test
