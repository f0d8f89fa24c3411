// What a host sees end to end: placeOrder to the order's first ORDER001 and
// to its FILCST01, through the installed-library path (facade, adapter, our
// trader API client, the simulated front), over sim:// and over tcp:// to a
// front server on loopback, with one order in flight and with 64. Each
// distribution is printed beside its floor measured in the same run: a
// thread hand-off for sim://, a loopback TCP round trip for tcp://.
// Each scenario runs in a child process of its own: an adapter is one per
// process.
//   e2e_bench [--orders N] [--only TEXT]
//     --orders  measured orders per scenario with one in flight (default
//               2,000); those with 64 in flight, which give the throughput,
//               measure ten times as many, so that a pause of the machine
//               weighs less (the account's money lasts for about 40,000)
//     --only    runs only the scenarios whose name holds TEXT (for a profiler)
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "support/latency_floors.h"
#include "support/timing_session.h"

namespace {

using benche2e::Clock;
using benche2e::TimingHost;
constexpr int kWarmUp = 200;

struct Result {
    double firstReport[3] = {}, fill[3] = {};  // p50, p99, p99.9 in µs
    double ordersPerSecond = 0;
    // CPU time of the thread that places the orders, per order: with many in
    // flight it bounds the throughput, and a busy machine hardly moves it.
    double placingCpuMicros = 0;
    // Heap the process keeps per order, the day's orders growing.
    double heapBytesPerOrder = 0;
    int failures = 0;
};

void place(TimingHost& host, NUVTradeInterface::NUVTradeAdapterDN& adapter, int from, int count, int inFlight) {
    for (int i = from; i < from + count; ++i) {
        {
            std::unique_lock<std::mutex> lock(host.mutex);
            host.changed.wait_for(lock, std::chrono::seconds(20), [&] { return host.outstanding < inFlight; });
        }
        benche2e::placeTimed(host, adapter, i);
    }
    std::unique_lock<std::mutex> lock(host.mutex);
    host.changed.wait_for(lock, std::chrono::seconds(30), [&] { return host.outstanding == 0; });
}

double threadCpuMicros() {
    timespec t = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

Result measure(TimingHost& host, int from, int count, double seconds) {
    Result r;
    std::vector<double> first, fill;
    std::lock_guard<std::mutex> lock(host.mutex);
    for (int i = from; i < from + count; ++i) {
        const benche2e::OrderTimes& t = host.times[std::size_t(i)];
        if (!t.filled) {
            ++r.failures;
            continue;
        }
        first.push_back(std::chrono::duration<double, std::micro>(t.firstReport - t.placed).count());
        fill.push_back(std::chrono::duration<double, std::micro>(t.fill - t.placed).count());
    }
    const double qs[3] = {0.5, 0.99, 0.999};
    for (int q = 0; q < 3; ++q) {
        r.firstReport[q] = benchfloors::quantile(first, qs[q]);
        r.fill[q] = benchfloors::quantile(fill, qs[q]);
    }
    r.ordersPerSecond = count / seconds;
    return r;
}

// One scenario in this (child) process, in a fresh working folder on disk.
Result runScenario(bool overTcp, int inFlight, int orders) {
    benche2e::TimingSession session({overTcp, std::size_t(kWarmUp + orders), ""});
    Result result;
    result.failures = orders;
    if (!session.open()) return result;
    TimingHost& host = session.host();
    place(host, session.adapter(), 0, kWarmUp, inFlight);
    std::size_t heapBefore = benche2e::heapInUse();
    auto start = Clock::now();
    double cpuStart = threadCpuMicros();
    place(host, session.adapter(), kWarmUp, orders, inFlight);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    double cpu = threadCpuMicros() - cpuStart;
    result = measure(host, kWarmUp, orders, seconds);
    result.placingCpuMicros = cpu / orders;
    result.heapBytesPerOrder = (double(benche2e::heapInUse()) - double(heapBefore)) / orders;
    return result;
}

Result inChild(bool overTcp, int inFlight, int orders) {
    Result r;
    r.failures = orders;
    benche2e::inChild([&](void* out) { *static_cast<Result*>(out) = runScenario(overTcp, inFlight, orders); }, &r,
                      sizeof r);
    return r;
}

struct Floor {
    double p50, p99, p999;
};

Floor floorOf(std::vector<double> samples) {
    return {benchfloors::quantile(samples, 0.5), benchfloors::quantile(samples, 0.99),
            benchfloors::quantile(samples, 0.999)};
}

int ordersFor(int inFlight, int orders) { return inFlight > 1 ? std::min(10 * orders, 30000) : orders; }

const char* verdict(bool holds) { return holds ? "holds" : "MISSED"; }

void printRow(const char* path, const char* to, const double (&q)[3], const Floor& floor) {
    std::printf("%-26s %-9s %9.1f %9.1f %9.1f %9.1f %8.1fx %9.1fx\n", path, to, q[0], q[1], q[2], floor.p50,
                q[0] / floor.p50, q[2] / floor.p50);
}

}  // namespace

int main(int argc, char** argv) {
    int orders = 2000;
    const char* only = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--orders") == 0) orders = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--only") == 0) only = argv[i + 1];
    }
    struct Scenario {
        const char* name;
        bool overTcp;
        int inFlight;
        Result result;
    } scenarios[] = {{"sim://, 1 in flight", false, 1, {}},
                     {"sim://, 64 in flight", false, 64, {}},
                     {"tcp://, 1 in flight", true, 1, {}},
                     {"tcp://, 64 in flight", true, 64, {}}};
    if (only) {
        for (Scenario& s : scenarios)
            if (std::strstr(s.name, only)) {
                s.result = inChild(s.overTcp, s.inFlight, ordersFor(s.inFlight, orders));
                std::printf(
                    "%s: %.0f orders/s, placing thread %.2f us CPU per order, FILCST01 p50 %.1f us p99.9 "
                    "%.1f us, heap kept %.0f bytes per order, %d not filled\n",
                    s.name, s.result.ordersPerSecond, s.result.placingCpuMicros, s.result.fill[0], s.result.fill[2],
                    s.result.heapBytesPerOrder, s.result.failures);
            }
        return 0;
    }
    for (Scenario& s : scenarios) s.result = inChild(s.overTcp, s.inFlight, ordersFor(s.inFlight, orders));
    Floor handOff = floorOf(benchfloors::threadHandOffs(20000));
    Floor roundTrip = floorOf(benchfloors::loopbackRoundTrips(20000));

    std::printf("%d orders per scenario (%d with 64 in flight) after %d to warm up; microseconds\n", orders,
                ordersFor(64, orders), kWarmUp);
    std::printf(
        "floors: thread hand-off p50 %.1f p99 %.1f p99.9 %.1f; loopback TCP round trip p50 %.1f p99 %.1f p99.9 %.1f\n",
        handOff.p50, handOff.p99, handOff.p999, roundTrip.p50, roundTrip.p99, roundTrip.p999);
    std::printf("%-26s %-9s %9s %9s %9s %9s %9s %10s\n", "path", "to", "p50", "p99", "p99.9", "floor", "p50/fl",
                "p99.9/fl");
    int status = 0;
    for (const Scenario& s : scenarios) {
        const Floor& floor = s.overTcp ? roundTrip : handOff;
        printRow(s.name, "ORDER001", s.result.firstReport, floor);
        printRow(s.name, "FILCST01", s.result.fill, floor);
        if (s.result.failures) {
            std::printf("  %d orders not filled\n", s.result.failures);
            status = 1;
        }
    }
    std::printf("== summary\n");
    const Result& sim1 = scenarios[0].result;
    const Result& tcp1 = scenarios[2].result;
    std::printf("e2e sim:// FILCST01 p50 %.1fx hand-off (goal <= 3): %s\n", sim1.fill[0] / handOff.p50,
                verdict(sim1.fill[0] <= 3 * handOff.p50));
    std::printf("e2e sim:// FILCST01 p99.9 %.1fx hand-off (goal <= 20): %s\n", sim1.fill[2] / handOff.p50,
                verdict(sim1.fill[2] <= 20 * handOff.p50));
    std::printf("e2e tcp:// FILCST01 p50 %.1fx round trip (goal <= 3): %s\n", tcp1.fill[0] / roundTrip.p50,
                verdict(tcp1.fill[0] <= 3 * roundTrip.p50));
    std::printf("e2e sim://, 64 in flight: %.0f orders/s (goal >= 100000): %s; placing thread %.2f us CPU per order\n",
                scenarios[1].result.ordersPerSecond, verdict(scenarios[1].result.ordersPerSecond >= 100000),
                scenarios[1].result.placingCpuMicros);
    const Result& sim64 = scenarios[1].result;
    std::printf(
        "e2e sim://, 64 in flight: heap kept %.0f bytes per order (goal <= 300): %s; a million orders keep %.0f MB\n",
        sim64.heapBytesPerOrder, verdict(sim64.heapBytesPerOrder <= 300), sim64.heapBytesPerOrder);
    std::printf("e2e tcp://, 64 in flight: %.0f orders/s; placing thread %.2f us CPU per order\n",
                scenarios[3].result.ordersPerSecond, scenarios[3].result.placingCpuMicros);
    return status;
}
