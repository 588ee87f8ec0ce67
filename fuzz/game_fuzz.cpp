// Plays whole runs of the game with arbitrary keys and times of day. The first four bytes choose
// the time of day; the rest are the keys. A run ends when the keys run out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "flow/program.h"
#include "support/fakes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) {
    return 0;
  }
  duo::test::Rig rig;
  rig.clock.timeOfDay = {data[0] % 24, data[1] % 60, data[2] % 60, data[3] % 100};
  rig.keyboard.Type(std::string_view(reinterpret_cast<const char*>(data + 4), size - 4));
  try {
    int status = duo::RunProgram(rig.console, rig.clock);
    if (status != 0) {
      std::abort();
    }
  } catch (const duo::SessionEnd&) {
  }
  return 0;
}
