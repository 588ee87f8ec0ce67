#pragma once

#include <sys/types.h>

namespace duo::bench {

// What /proc tells of a process and every process under it (a wrapper such as faketime may run
// the program as its child), all their threads counted.

// CPU time so far, in seconds.
double TreeCpuSeconds(pid_t root);
// Context switches so far: each one a wake-up.
long TreeContextSwitches(pid_t root);
// Peak resident memory so far (VmHWM), in kilobytes: the largest of the processes, so that a
// wrapper does not count.
long TreePeakResidentKb(pid_t root);

}  // namespace duo::bench
