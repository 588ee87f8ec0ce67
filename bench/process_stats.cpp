#include "process_stats.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace duo::bench {
namespace {

// The first field of a thread's schedstat: nanoseconds it has run on a CPU.
double ThreadCpuSeconds(const std::string& path) {
  std::ifstream in(path);
  double nanoseconds = 0;
  in >> nanoseconds;
  return nanoseconds * 1e-9;
}

// The parent of a process, from the field after its name in /proc/<pid>/stat.
pid_t ParentOf(const std::string& process) {
  std::ifstream in("/proc/" + process + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) {
    return -1;
  }
  char state = 0;
  int parent = -1;
  std::sscanf(stat.c_str() + nameEnd + 1, " %c %d", &state, &parent);
  return parent;
}

// `root` and every process under it: a wrapper such as faketime may run the program as its child.
std::vector<pid_t> ProcessTree(pid_t root) {
  std::vector<std::pair<pid_t, pid_t>> parents;
  if (DIR* dir = opendir("/proc")) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9') {
        parents.emplace_back(std::atoi(entry->d_name), ParentOf(entry->d_name));
      }
    }
    closedir(dir);
  }
  std::vector<pid_t> tree = {root};
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (const auto& [process, parent] : parents) {
      if (parent == tree[i]) {
        tree.push_back(process);
      }
    }
  }
  return tree;
}

// Calls `visit` with the /proc directory of every thread of the process tree under `root`.
void ForEachThread(pid_t root, const std::function<void(const std::string&)>& visit) {
  for (pid_t process : ProcessTree(root)) {
    const std::string tasks = "/proc/" + std::to_string(process) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) {
      continue;
    }
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] != '.') {
        visit(tasks + "/" + entry->d_name);
      }
    }
    closedir(dir);
  }
}

// The sum of the fields named in `fields` of a /proc status file.
long StatusSum(const std::string& path, const std::vector<std::string>& fields) {
  std::ifstream in(path);
  long total = 0;
  for (std::string line; std::getline(in, line);) {
    for (const std::string& field : fields) {
      if (line.starts_with(field + ":")) {
        total += std::atol(line.c_str() + field.size() + 1);
      }
    }
  }
  return total;
}

}  // namespace

double TreeCpuSeconds(pid_t root) {
  double total = 0;
  ForEachThread(root,
                [&](const std::string& task) { total += ThreadCpuSeconds(task + "/schedstat"); });
  return total;
}

long TreeContextSwitches(pid_t root) {
  long total = 0;
  ForEachThread(root, [&](const std::string& task) {
    total += StatusSum(task + "/status", {"voluntary_ctxt_switches", "nonvoluntary_ctxt_switches"});
  });
  return total;
}

long TreePeakResidentKb(pid_t root) {
  long peak = 0;
  for (pid_t process : ProcessTree(root)) {
    peak = std::max(peak, StatusSum("/proc/" + std::to_string(process) + "/status", {"VmHWM"}));
  }
  return peak;
}

}  // namespace duo::bench
