#include "flow/program.h"

namespace duo {

int RunProgram(Console& console, Clock&) {
  console.ClearScreen();
  return 0;
}

}  // namespace duo
