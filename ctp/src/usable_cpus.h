// How many CPUs the client's threads may run on (an affinity, not the
// machine's count): a thread that watches for work without sleeping only
// helps when the thread that makes the work can run beside it. Its platform
// sides: usable_cpus_posix.cpp (sched_getaffinity of the calling thread,
// which the threads it starts inherit), usable_cpus_win32.cpp
// (GetProcessAffinityMask, the process's).
#ifndef NUVTRADE_CTP_USABLE_CPUS_H
#define NUVTRADE_CTP_USABLE_CPUS_H

namespace nuvtrade {

// At least 1, also when the system does not say.
int usableCpus();

}  // namespace nuvtrade

#endif
