/*
 * Keeps one result for each benchmark name while the usual console output is printed, then sets
 * each goal's adapter time against its references. KeepingReporter collects during the run and
 * summarise looks up the three names of a path afterwards, so the summary has to follow
 * RunSpecifiedBenchmarks. The exit status rests on failed checks and failed benchmarks alone.
 */
#include "support/bench_summary.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>

namespace benchsummary {

namespace {

struct Measured {
    double cpuNs = 0;
    std::map<std::string, double> counters;
    bool failed = false;
};

// The console output as usual, and every run kept by name for the summary.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    // Results are keyed by function name without arguments, so of several runs under one name the
    // last one accepted stays.
    void ReportRuns(const std::vector<Run>& runs) override {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions the median stands for the path; without, the one run.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && run.run_type != Run::RT_Iteration) continue;
            // Once a median is stored, a single run of the same name must not overwrite it.
            if (!median && medians.count(run.run_name.function_name) != 0) continue;
            if (median) medians.insert(run.run_name.function_name);
            Measured& m = measured[run.run_name.function_name];
            m.failed = run.error_occurred;
            // The adjusted time is in the run's own unit: 2.5 us has multiplier 1e6, so 2.5 * 1e9
            // / 1e6 gives 2500 ns.
            m.cpuNs = run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters) m.counters[name] = counter.value;
        }
    }
    std::map<std::string, Measured> measured;
    std::set<std::string> medians;
};

// A failed run counts as absent, so its time never enters a ratio.
const Measured* find(const std::map<std::string, Measured>& all, const std::string& name) {
    auto it = all.find(name);
    return it == all.end() || it->second.failed ? nullptr : &it->second;
}

// One line per path; false when the adapter's run is missing (filtered out or failed).
bool summarise(const Goal& goal, const std::map<std::string, Measured>& all) {
    const Measured* adapter = find(all, goal.path + "/adapter");
    const Measured* floor = find(all, goal.path + "/floor");
    const Measured* plain = find(all, goal.path + "/plain");
    if (adapter == nullptr) {
        std::printf("%-28s not measured (failed or filtered out)\n", goal.path.c_str());
        return false;
    }
    std::printf("%-28s %9.1f ns", goal.path.c_str(), adapter->cpuNs);
    if (floor != nullptr) {
        // Above 1 means slower than the floor: 300 ns against 100 ns is 3.00x, and a goal of 4
        // holds.
        const double ratio = adapter->cpuNs / floor->cpuNs;
        std::printf(" | floor %8.1f ns, %5.2fx floor", floor->cpuNs, ratio);
        if (goal.maxTimesFloor > 0)
            std::printf(" (goal <= %g: %s)", goal.maxTimesFloor, ratio <= goal.maxTimesFloor ? "holds" : "MISSED");
    }
    if (plain != nullptr) {
        // The division is turned round here so that larger is better: plain 900 ns against 300 ns
        // is 3.00x.
        const double ratio = plain->cpuNs / adapter->cpuNs;
        std::printf(" | plain %8.1f ns, %5.2fx faster", plain->cpuNs, ratio);
        if (goal.minTimesFaster > 0)
            std::printf(" (goal >= %g: %s)", goal.minTimesFaster, ratio >= goal.minTimesFaster ? "holds" : "MISSED");
    }
    if (goal.minPerSecond > 0) {
        const double rate = 1e9 / adapter->cpuNs;
        std::printf(" | %.0f/s (goal >= %.0f/s: %s)", rate, goal.minPerSecond,
                    rate >= goal.minPerSecond ? "holds" : "MISSED");
    }
    for (const auto& [name, value] : adapter->counters) std::printf(" | %s %.2f", name.c_str(), value);
    std::printf("\n");
    return true;
}

}  // namespace

// A failed check doesn't stop the other checks or the benchmarks; it only counts towards the exit
// status.
int run(int argc, char** argv, const std::vector<Check>& checks, const std::vector<Goal>& goals) {
    int failures = 0;
    for (const Check& check : checks) {
        const std::string problem = check();
        if (problem.empty()) continue;
        std::printf("CHECK FAILED: %s\n", problem.c_str());
        ++failures;
    }
    benchmark::Initialize(&argc, argv);
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf(
        "\n== summary (CPU time per operation, the median when repeated; references measured in the same run)\n");
    for (const Goal& goal : goals) {
        // The result is left uncounted, so a path filtered out on the command line doesn't make
        // the program fail.
        summarise(goal, reporter.measured);
    }
    for (const auto& [name, m] : reporter.measured) {
        if (m.failed) {
            std::printf("FAILED: %s\n", name.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace benchsummary
