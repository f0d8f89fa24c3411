// What a host that trades now and then sees: orders placed at 10, 100 and
// 1,000 a second (each at its time, without waiting for the one before), over
// sim:// and over tcp:// to a front server on loopback, from placeOrder to
// the order's first ORDER001 and to its FILCST01, the caller's time in
// placeOrder, and the CPU every thread used per order. Beside each, the floor
// paced the same way in the same run: a thread hand-off for sim://, a
// loopback TCP round trip for tcp://, each after the same idle gap.
// Each scenario runs in a child process of its own.
//   paced_bench [--brief] [--orders N] [--wait POLICY] [--delivery WHERE] [--only TEXT]
//     --brief     few orders per rate (CI: the checks run, the figures are
//                 not judged)
//     --orders    N orders at every rate (more samples for a comparison)
//     --wait      the client's waiting policy (sleep, adaptive, spin), given
//                 in the front address
//     --delivery  reader: tcp:// notices delivered on the thread that read them
//     --only      runs only the scenarios whose name ("sim:// 10/s") holds TEXT
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/latency_floors.h"
#include "support/thread_cpu.h"
#include "support/timing_session.h"

namespace {

using benche2e::Clock;
constexpr int kWarmUp = 50;

struct Quantiles {
    double p50 = 0, p99 = 0;
};

Quantiles quantilesOf(std::vector<double> samples) {
    return {benchfloors::quantile(samples, 0.5), benchfloors::quantile(samples, 0.99)};
}

// Microseconds of CPU per order.
struct CpuPerOrder {
    double placing = 0;   // the host's thread, which places the orders
    double callback = 0;  // the client's thread, where the host's callbacks run
    double others = 0;    // every other thread of the client (tcp://: the link's)
    double server = 0;    // tcp://: the front server's threads (same process here)
    double process() const { return placing + callback + others; }
};

struct Result {
    Quantiles firstReport, fill, place;
    CpuPerOrder cpu;
    int failures = 0;
};

// The CPU each kind of thread used since `before`, per order.
CpuPerOrder cpuSince(const std::map<pid_t, double>& before, benche2e::TimingSession& session, pid_t placing,
                     int orders) {
    CpuPerOrder cpu;
    pid_t callback = session.host().callbackThread();
    const std::vector<pid_t>& server = session.threadsBefore();
    for (const auto& [tid, micros] : benchcpu::cpuOfThreads()) {
        auto was = before.find(tid);
        double used = (micros - (was == before.end() ? 0 : was->second)) / orders;
        if (tid == placing)
            cpu.placing += used;
        else if (tid == callback)
            cpu.callback += used;
        else if (std::find(server.begin(), server.end(), tid) != server.end())
            cpu.server += used;
        else
            cpu.others += used;
    }
    return cpu;
}

// Places `count` orders from `from`, one each period, each at its time.
void placePaced(benche2e::TimingSession& session, int from, int count, std::chrono::microseconds period) {
    auto next = Clock::now();
    for (int i = from; i < from + count; ++i) {
        next += period;
        std::this_thread::sleep_until(next);
        benche2e::placeTimed(session.host(), session.adapter(), i);
    }
    benche2e::TimingHost& host = session.host();
    std::unique_lock<std::mutex> lock(host.mutex);
    host.changed.wait_for(lock, std::chrono::seconds(30), [&] { return host.outstanding == 0; });
}

Result measure(benche2e::TimingHost& host, int from, int count) {
    Result r;
    std::vector<double> first, fill, place;
    std::lock_guard<std::mutex> lock(host.mutex);
    for (int i = from; i < from + count; ++i) {
        const benche2e::OrderTimes& t = host.times[std::size_t(i)];
        if (!t.filled) {
            ++r.failures;
            continue;
        }
        first.push_back(std::chrono::duration<double, std::micro>(t.firstReport - t.placed).count());
        fill.push_back(std::chrono::duration<double, std::micro>(t.fill - t.placed).count());
        place.push_back(t.placeMicros);
    }
    r.firstReport = quantilesOf(first);
    r.fill = quantilesOf(fill);
    r.place = quantilesOf(place);
    return r;
}

Result runScenario(bool overTcp, int rate, int orders, const std::string& clientQuery) {
    benche2e::TimingSession session({overTcp, std::size_t(kWarmUp + orders), clientQuery});
    Result result;
    result.failures = orders;
    if (!session.open()) return result;
    auto period = std::chrono::microseconds(1000000 / rate);
    // Warmed up at the pace of the larger rates, so that the brief run stays brief.
    placePaced(session, 0, kWarmUp, std::min(period, std::chrono::microseconds(1000)));
    std::this_thread::sleep_for(period);
    pid_t placing = gettid();
    auto before = benchcpu::cpuOfThreads();
    placePaced(session, kWarmUp, orders, period);
    CpuPerOrder cpu = cpuSince(before, session, placing, orders);
    result = measure(session.host(), kWarmUp, orders);
    result.cpu = cpu;
    return result;
}

// Whether --only selects the scenario "PATH RATE/s" ("sim:// 10/s" names one
// rate alone, "sim:// 10" all three).
bool selected(const char* only, const char* path, int rate) {
    return !only || std::strstr((std::string(path) + " " + std::to_string(rate) + "/s").c_str(), only);
}

const char* verdict(bool holds) { return holds ? "holds" : "MISSED"; }

struct Rate {
    int perSecond;
    int orders, briefOrders;
};
constexpr Rate kRates[] = {{10, 100, 5}, {100, 600, 30}, {1000, 3000, 200}};

struct Floors {
    Quantiles handOff, roundTrip;
    double handOffCpu = 0, roundTripCpu = 0;
};

Floors floorsAt(const Rate& rate, int samples) {
    auto period = std::chrono::microseconds(1000000 / rate.perSecond);
    benchfloors::PacedFloor handOff = benchfloors::pacedHandOffs(std::size_t(samples), period);
    benchfloors::PacedFloor roundTrip = benchfloors::pacedRoundTrips(std::size_t(samples), period);
    Floors f;
    f.handOff = quantilesOf(handOff.micros);
    f.roundTrip = quantilesOf(roundTrip.micros);
    f.handOffCpu = handOff.cpuMicrosPerTrip;
    f.roundTripCpu = roundTrip.cpuMicrosPerTrip;
    return f;
}

void printRow(const char* path, int rate, const Result& r, const Quantiles& floor, double floorCpu) {
    std::printf("%-7s %6d %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %7.1fx | %7.1f %7.1f %7.1f %7.1f %7.1f %6.1fx\n",
                path, rate, r.firstReport.p50, r.firstReport.p99, r.fill.p50, r.fill.p99, r.place.p50, r.place.p99,
                floor.p50, r.fill.p50 / floor.p50, r.cpu.placing, r.cpu.callback, r.cpu.others, r.cpu.server,
                r.cpu.process(), r.cpu.process() / floorCpu);
}

}  // namespace

int main(int argc, char** argv) {
    bool brief = false;
    int ordersEach = 0;
    const char* only = nullptr;
    std::string clientQuery;
    for (int i = 1; i < argc; ++i) {
        bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--brief") == 0) brief = true;
        if (std::strcmp(argv[i], "--only") == 0 && hasValue) only = argv[++i];
        if (std::strcmp(argv[i], "--orders") == 0 && hasValue) ordersEach = std::max(1, std::atoi(argv[++i]));
        if (std::strcmp(argv[i], "--wait") == 0 && hasValue)
            clientQuery += (clientQuery.empty() ? "wait=" : "&wait=") + std::string(argv[++i]);
        if (std::strcmp(argv[i], "--delivery") == 0 && hasValue)
            clientQuery += (clientQuery.empty() ? "delivery=" : "&delivery=") + std::string(argv[++i]);
    }
    std::printf("paced orders, after %d to warm up; client settings: %s; microseconds\n", kWarmUp,
                clientQuery.empty() ? "the defaults" : clientQuery.c_str());
    std::printf("%-7s %6s %8s %8s %8s %8s %8s %8s %8s %8s | %-47s %7s\n", "path", "per s", "ORD p50", "ORD p99",
                "FIL p50", "FIL p99", "call p50", "call p99", "floor", "FIL/fl",
                "CPU per order: placing callback  others  server process", "/fl CPU");
    int status = 0;
    std::string summary;
    for (const Rate& rate : kRates) {
        int orders = ordersEach > 0 ? ordersEach : brief ? rate.briefOrders : rate.orders;
        if (!selected(only, "sim://", rate.perSecond) && !selected(only, "tcp://", rate.perSecond)) continue;
        Floors floors = floorsAt(rate, orders);
        for (bool overTcp : {false, true}) {
            const char* path = overTcp ? "tcp://" : "sim://";
            if (!selected(only, path, rate.perSecond)) continue;
            Result r;
            r.failures = orders;
            benche2e::inChild(
                [&](void* out) {
                    *static_cast<Result*>(out) = runScenario(overTcp, rate.perSecond, orders, clientQuery);
                },
                &r, sizeof r);
            const Quantiles& floor = overTcp ? floors.roundTrip : floors.handOff;
            // The CPU of a tcp:// order is set against the round trip's, which
            // makes the socket's system calls as an order does: the hand-off
            // makes none, and the round trip alone costs it 1.7-2.6x its CPU.
            double floorCpu = overTcp ? floors.roundTripCpu : floors.handOffCpu;
            const char* cpuFloor = overTcp ? "round trip's" : "hand-off's";
            printRow(path, rate.perSecond, r, floor, floorCpu);
            if (r.failures) {
                std::printf("  %d orders not filled\n", r.failures);
                status = 1;
            }
            bool latency = r.fill.p50 <= 1.5 * floor.p50, cpu = r.cpu.process() <= 1.5 * floorCpu;
            char line[256];
            std::snprintf(line, sizeof line,
                          "paced %s %d/s: FILCST01 p50 %.1fx its floor (goal <= 1.5): %s; process CPU %.1fx the "
                          "%s %.1f us per trip (goal <= 1.5): %s\n",
                          path, rate.perSecond, r.fill.p50 / floor.p50, verdict(latency), r.cpu.process() / floorCpu,
                          cpuFloor, floorCpu, verdict(cpu));
            summary += line;
        }
        std::printf(
            "  floors at %d/s: hand-off p50 %.1f p99 %.1f, %.1f us CPU per trip; round trip p50 %.1f p99 "
            "%.1f, %.1f us CPU per trip\n",
            rate.perSecond, floors.handOff.p50, floors.handOff.p99, floors.handOffCpu, floors.roundTrip.p50,
            floors.roundTrip.p99, floors.roundTripCpu);
    }
    std::printf("== summary\n%s", summary.c_str());
    return status;
}
