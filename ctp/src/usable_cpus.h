// How many CPUs this process may run on (its affinity, not the machine's
// count): a thread that watches for work without sleeping only helps when
// the thread that makes the work can run beside it. Its platform sides:
// usable_cpus_posix.cpp (sched_getaffinity), usable_cpus_win32.cpp
// (GetProcessAffinityMask).
#ifndef NUVTRADE_CTP_USABLE_CPUS_H
#define NUVTRADE_CTP_USABLE_CPUS_H

namespace nuvtrade {

// At least 1, also when the system does not say.
int usableCpus();

}  // namespace nuvtrade

#endif
