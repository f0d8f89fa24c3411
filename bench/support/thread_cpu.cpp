/*
 * Lists the process's threads from /proc/self/task and reads each one's CPU clock through a clock
 * id computed from its thread id, so one thread can sample the others.
 */
#include "support/thread_cpu.h"

#include <dirent.h>
#include <time.h>

#include <cstdlib>

namespace benchcpu {
namespace {

double micros(const timespec& t) { return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3; }

// The kernel's clock id of a thread's scheduler CPU time
// (CPUCLOCK_PERTHREAD_MASK | CPUCLOCK_SCHED over the inverted id).
clockid_t clockOfThread(pid_t tid) { return clockid_t((~unsigned(tid) << 3) | 4 | 2); }

}  // namespace

std::vector<pid_t> threadsOfProcess() {
    std::vector<pid_t> tids;
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return tids;
    // Skips "." and ".."; the other entry names are thread ids in decimal.
    while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') tids.push_back(pid_t(std::atoi(entry->d_name)));
    closedir(dir);
    return tids;
}

double threadCpuMicros(pid_t tid) {
    timespec t = {};
    // A thread can end between being listed and being read; the call then fails and it counts as
    // 0.
    if (clock_gettime(clockOfThread(tid), &t) != 0) return 0;
    return micros(t);
}

std::map<pid_t, double> cpuOfThreads() {
    std::map<pid_t, double> cpu;
    for (pid_t tid : threadsOfProcess()) cpu[tid] = threadCpuMicros(tid);
    return cpu;
}

double ownCpuMicros() {
    timespec t = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return micros(t);
}

}  // namespace benchcpu
