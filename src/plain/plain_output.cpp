#include "plain/plain_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/ports.h"
#include "plain/plain_signals.h"
#include "session/exit_status.h"
#include "system/signals.h"

namespace duo::plain {

void PlainOutput::Line(std::string_view line) {
  const std::string text = std::string(line) + "\n";
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = write(fd_, text.data() + done, text.size() - done);
    if (wrote > 0) {
      done += static_cast<std::size_t>(wrote);
    } else if (wrote < 0 && errno == EINTR) {
      ActOnSignals();  // an ending signal gives up a write that a stalled reader holds
    } else if (wrote < 0 && errno == EPIPE && BrokenPipeStatus() != 0) {
      // The reader has gone (`| head`): the run ends as the signal the program ignores would
      // have ended it, with the game cut short kept.
      throw SessionEnd{BrokenPipeStatus()};
    } else {
      std::fprintf(stderr, "duo-drop: cannot write the game's lines: %s\n",
                   wrote < 0 ? std::strerror(errno) : "nothing written");
      throw SessionEnd{kFailureStatus};
    }
  }
}

}  // namespace duo::plain
