// Runs a benchmark program's benchmarks and prints, for each hot path, its
// time beside its two references measured in the same run: the floor (the
// least any implementation must do) and the plain approach. Benchmarks are
// named "<path>/adapter", "<path>/floor" and "<path>/plain".
#ifndef NUVTRADE_BENCH_SUMMARY_H
#define NUVTRADE_BENCH_SUMMARY_H

#include <functional>
#include <string>
#include <vector>

namespace benchsummary {

// What a path must show; a zero leaves that goal out.
struct Goal {
    std::string path;
    double maxTimesFloor = 0;   // adapter time / floor time at most this
    double minTimesFaster = 0;  // plain time / adapter time at least this
    double minPerSecond = 0;    // operations per second of the adapter
};

// A check made once before timing: empty when it holds, else what differs.
using Check = std::function<std::string()>;

// Runs the checks, then the benchmarks (command-line flags as Google
// Benchmark takes them), then prints the summary with the goals. Ratios use
// CPU time. Returns 1 when a check or a benchmark failed (a missed goal is a
// measurement, reported as MISSED, not a failure), else 0.
int run(int argc, char** argv, const std::vector<Check>& checks, const std::vector<Goal>& goals);

}  // namespace benchsummary

#endif
