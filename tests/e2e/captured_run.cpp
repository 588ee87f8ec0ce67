// Runs a program to its end and keeps its standard error (e2e/captured_run.h).
#include "captured_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace duo::e2e {
namespace {

// Far longer than any of these runs takes.
constexpr int kHangMilliseconds = 20000;

// The pointers lead into `strings`, which must outlive them unchanged; the null marks the end for
// posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

CapturedRun RunCaptured(const std::vector<std::string>& command,
                        const std::vector<std::string>& environment, const std::string& input) {
  std::vector<std::string> arguments = command;
  std::vector<std::string> variables = environment;
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(variables);
  CapturedRun run;
  int err[2];
  if (pipe2(err, O_CLOEXEC) != 0) {
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // The duplicate on descriptor 2 does not inherit O_CLOEXEC, so it survives the exec while the
  // pipe's own ends close.
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While this write end stayed open, read would never report end of file.
  close(err[1]);
  if (spawned != 0) {
    close(err[0]);
    return run;
  }
  // Holds until read reports end of file or an error, so poll's timeout leaves it true. The limit
  // starts over with each piece of output: after a write at second 15, the wait lasts until second
  // 35.
  run.hung = true;
  char buffer[4096];
  pollfd waiting{err[0], POLLIN, 0};
  while (poll(&waiting, 1, kHangMilliseconds) > 0) {
    const ssize_t got = read(err[0], buffer, sizeof buffer);
    if (got <= 0) {
      run.hung = false;
      break;
    }
    run.err.append(buffer, static_cast<std::size_t>(got));
  }
  close(err[0]);
  if (run.hung) {
    kill(pid, SIGKILL);
  }
  int status = 0;
  // Reaps the child in either case; one killed above by SIGKILL gives 128 + 9 = 137.
  if (waitpid(pid, &status, 0) == pid) {
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return run;
}

}  // namespace duo::e2e
