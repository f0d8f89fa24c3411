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
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "nuvtrade/NUVTradeAdapterDN.h"
#include "simfront/accounts_file.h"
#include "simfront/embedded_data.h"
#include "simfront/engine.h"
#include "simfront/front_server.h"
#include "simfront/settings.h"
#include "support/latency_floors.h"
#include "wire/clock.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFirstRef = 1001;
constexpr int kWarmUp = 200;
const char* const kSettings = "order_rate=100000&query_rate=100&liquidity_volume=1000000";
const char* const kInvestor = "8002";

struct OrderTimes {
    Clock::time_point placed, firstReport, fill;
    bool reported = false, filled = false, failed = false;
};

// Takes the times of each order's first ORDER001 and its FILCST01.
class TimingHost : public NUVTradeInterface::CommunicationServer {
public:
    explicit TimingHost(std::size_t orders) : times(orders) {}
    void SendString(const std::string& message) override {
        auto now = Clock::now();
        bool order = message.compare(0, 9, "ORDER001@") == 0, fill = message.compare(0, 9, "FILCST01@") == 0;
        if ((!order && !fill) || message.size() < 11 || message[9] != 'G') return;
        std::size_t at = std::size_t(std::atoi(message.c_str() + 10) - kFirstRef);
        bool failure = message.find("@@@00000@") == std::string::npos;
        std::lock_guard<std::mutex> lock(mutex);
        if (at >= times.size() || times[at].filled || times[at].failed) return;
        OrderTimes& t = times[at];
        if (order && !t.reported) t.firstReport = now, t.reported = true;
        if (fill || failure) {
            t.fill = now;
            t.filled = fill;
            t.failed = !fill;
            --outstanding;
            changed.notify_all();
        }
    }
    void onUpperEvent(int code, const std::string&) override {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(code);
        changed.notify_all();
    }
    void writeLog(int, const std::string&) override {}

    bool waitEvent(int code) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] {
            for (int e : events)
                if (e == code) return true;
            return false;
        });
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<OrderTimes> times;
    std::vector<int> events;
    int outstanding = 0;
};

std::string passwordOf(const std::string& investor) {
    for (const auto& seed : simfront::parseAccounts(simfront::kBundledAccountsToml).investors)
        if (seed.id == investor) return seed.password;
    return "";
}

// Buys at the market maker's offer and sells back at its bid, in turn: every
// order fills at once and the position stays flat.
std::string orderCommand(int ref) {
    bool buy = ref % 2 == 1;
    // Fields 0 type, 1 local code, 6 exchange, 15 contract, 16 direction, 17
    // volume, 18 price, 20 price type (limit), 24 validity (day), 25 offset.
    char line[160];
    std::snprintf(line, sizeof line, "ORDER001@G%d@@@@@DCE@@@@@@@@@DS-m2505@%c@1@%s@@1@@@@1@%c", ref, buy ? '1' : '2',
                  buy ? "2702" : "2698", buy ? '1' : '2');
    return line;
}

struct Result {
    double firstReport[3] = {}, fill[3] = {};  // p50, p99, p99.9 in µs
    double ordersPerSecond = 0;
    // CPU time of the thread that places the orders, per order: with many in
    // flight it bounds the throughput, and a busy machine hardly moves it.
    double placingCpuMicros = 0;
    int failures = 0;
};

void place(TimingHost& host, NUVTradeInterface::NUVTradeAdapterDN& adapter, int from, int count, int inFlight) {
    for (int i = from; i < from + count; ++i) {
        {
            std::unique_lock<std::mutex> lock(host.mutex);
            host.changed.wait_for(lock, std::chrono::seconds(20), [&] { return host.outstanding < inFlight; });
            ++host.outstanding;
            host.times[std::size_t(i)].placed = Clock::now();
        }
        int32_t id = 0;
        if (adapter.placeOrder(orderCommand(kFirstRef + i), id) != 0) {
            std::lock_guard<std::mutex> lock(host.mutex);
            host.times[std::size_t(i)].failed = true;
            --host.outstanding;
        }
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
        const OrderTimes& t = host.times[std::size_t(i)];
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
    std::string folder = "e2e-bench-work-" + std::to_string(getpid());
    std::filesystem::create_directories(folder + "/config");
    std::filesystem::current_path(folder);
    std::ofstream("config/NUVContracts.cfg") << "DCE,m2505\n";
    std::shared_ptr<simfront::Engine> engine;
    std::unique_ptr<simfront::FrontServer> server;
    std::string address = std::string("sim://?") + kSettings;
    if (overTcp) {
        simfront::Settings settings = simfront::parseSimAddress(address);
        engine = std::make_shared<simfront::Engine>(settings, simfront::loadEngineData(settings), wire::systemClock());
        server = std::make_unique<simfront::FrontServer>(engine, simfront::ServerOptions{});
        address = "tcp://127.0.0.1:" + std::to_string(server->start());
    }
    auto host = std::make_shared<TimingHost>(std::size_t(kWarmUp + orders));
    NUVTradeInterface::NUVTradeAdapterDN adapter(kFirstRef - 1);
    std::string password = passwordOf(kInvestor);
    adapter.init(host, address, "9999", kInvestor, password);
    adapter.start();
    Result result;
    result.failures = orders;
    if (host->waitEvent(0) && adapter.reqMiscellaneous(10, std::string(kInvestor) + "," + password) == 0 &&
        host->waitEvent(98) && adapter.reqMiscellaneous(100, "") == 0 && host->waitEvent(101)) {
        place(*host, adapter, 0, kWarmUp, inFlight);
        auto start = Clock::now();
        double cpuStart = threadCpuMicros();
        place(*host, adapter, kWarmUp, orders, inFlight);
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        double cpu = threadCpuMicros() - cpuStart;
        result = measure(*host, kWarmUp, orders, seconds);
        result.placingCpuMicros = cpu / orders;
    }
    adapter.stop();
    adapter.Dispose();
    std::filesystem::current_path("..");
    std::filesystem::remove_all(folder);
    return result;
}

// Runs the scenario in a child and reads its result back through a pipe.
Result inChild(bool overTcp, int inFlight, int orders) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(2);
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        Result r = runScenario(overTcp, inFlight, orders);
        ssize_t written = write(fds[1], &r, sizeof r);
        _exit(written == ssize_t(sizeof r) ? 0 : 1);
    }
    close(fds[1]);
    Result r;
    r.failures = orders;
    if (read(fds[0], &r, sizeof r) != ssize_t(sizeof r)) r.failures = orders;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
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
                    "%.1f us, %d not filled\n",
                    s.name, s.result.ordersPerSecond, s.result.placingCpuMicros, s.result.fill[0], s.result.fill[2],
                    s.result.failures);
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
    std::printf("e2e tcp://, 64 in flight: %.0f orders/s; placing thread %.2f us CPU per order\n",
                scenarios[3].result.ordersPerSecond, scenarios[3].result.placingCpuMicros);
    return status;
}
