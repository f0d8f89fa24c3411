// CPU time of the threads of this process, each read by its thread id (on
// Linux a thread's CPU clock may be read by any thread of its process).
#ifndef NUVTRADE_BENCH_THREAD_CPU_H
#define NUVTRADE_BENCH_THREAD_CPU_H

#include <sys/types.h>

#include <map>
#include <vector>

namespace benchcpu {

// The ids of the threads running now.
std::vector<pid_t> threadsOfProcess();
// Microseconds of CPU the thread has used; 0 once it has ended.
double threadCpuMicros(pid_t tid);
// The CPU used so far by every thread running now, by id.
std::map<pid_t, double> cpuOfThreads();
// Microseconds of CPU of the calling thread.
double ownCpuMicros();

}  // namespace benchcpu

#endif
