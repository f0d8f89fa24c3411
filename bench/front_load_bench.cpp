// The front server under load, as many trading hosts see it: client
// processes, each with many trader API sessions (a host adapter is one per
// process, so these clients use the trader API directly), against the built
// nuvfront on loopback. Two scenarios:
//   - 200 sessions in 8 processes placing 2,000 orders a second in all,
//     evenly spaced: ReqOrderInsert to the order's fill notice, p50, p99 and
//     p99.9, beside a loopback TCP round trip measured in the same run;
//   - 8 processes, each with 8 sessions keeping 16 orders in flight: the
//     orders per second the server fills.
// Each prints the CPU the server and the clients used over the window.
//   front_load_bench [--seconds S] [--nuvfront PATH]   (window per scenario, default 2 s)
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/front_process.h"
#include "support/latency_floors.h"
#include "support/load_client.h"

namespace {

using namespace benchload;

const char* const kSettings = "order_rate=100000&liquidity_volume=1000000";
constexpr int kReadyTimeoutMs = 30000;
constexpr std::size_t kSpacedSamples = 400;

struct Scenario {
    const char* name;
    int processes;
    int sessionsPerProcess;
    // A rate for the whole scenario: 2,000 over 8 processes makes 250 for each client.
    double ordersPerSecond;  // in all; 0: closed loop
    int inFlightPerSession;
};

struct Outcome {
    ClientFigures total;
    std::vector<float> samples;
    double ordersPerSecond = 0, serverCores = 0, clientCores = 0;
    double p50 = 0, p99 = 0, p999 = 0;
    bool complete = false;  // every client reported
};

// Counts and CPU time add up, but the window takes the longest: the clients run side by side, so a
// sum would count the same seconds once per process. A zero refusal code leaves the last real one
// standing.
void add(ClientFigures& total, const ClientFigures& f) {
    total.sessions += f.sessions, total.ready += f.ready, total.connects += f.connects;
    total.disconnects += f.disconnects, total.refusedLogins += f.refusedLogins;
    if (f.lastRefusal != 0) total.lastRefusal = f.lastRefusal;
    total.placed += f.placed, total.filled += f.filled, total.failed += f.failed;
    total.filledInWindow += f.filledInWindow, total.cpuSeconds += f.cpuSeconds;
    total.windowSeconds = std::max(total.windowSeconds, f.windowSeconds);
}

// The parent's ends of two pipes: go starts the client, result brings its ready byte and later its
// figures. run() closes both and reaps the process.
struct Child {
    pid_t pid = -1;
    int go = -1, result = -1;
};

Child forkClient(const ClientPlan& plan) {
    int go[2], result[2];
    if (pipe(go) != 0 || pipe(result) != 0) throw std::runtime_error("no pipe for a client");
    // Flushed before the fork, so that the child does not inherit unprinted text that it could
    // print again.
    std::fflush(stdout);
    Child child;
    child.pid = fork();
    if (child.pid == 0) {
        close(go[1]);
        close(result[0]);
        // _exit skips the exit handlers and static destructors copied from the parent. runClient's
        // return value becomes the status that run() checks for 0.
        _exit(runClient(plan, go[0], result[1]));
    }
    close(go[0]);
    // Closed before the next fork, so the client is the only holder of this write end. If it dies,
    // the parent reads end of file instead of waiting for ever.
    close(result[1]);
    child.go = go[1];
    child.result = result[0];
    return child;
}

// False on a timeout, at end of file or for a different byte. The limit applies to each client in
// turn, so eight silent ones would take up to 240 seconds.
bool readyByte(int fd) {
    pollfd p = {fd, POLLIN, 0};
    char byte = 0;
    return poll(&p, 1, kReadyTimeoutMs) == 1 && read(fd, &byte, 1) == 1 && byte == kReadyByte;
}

// nextInvestor is advanced for the caller, so no two sessions share an account, even across
// scenarios: the first takes accounts 0 to 199, the second 200 to 263.
std::vector<Child> startClients(const Scenario& s, const std::string& address, const std::string& folder,
                                std::vector<Investor>::const_iterator& nextInvestor, double warmUp, double seconds) {
    std::vector<Child> children;
    for (int p = 0; p < s.processes; ++p) {
        ClientPlan plan;
        plan.address = address;
        // getpid() is the parent's number here, the same for every client, so p is what keeps
        // their folders apart.
        plan.flowPath = folder + "/flow-" + std::to_string(p) + "-" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(plan.flowPath);
        plan.investors.assign(nextInvestor, nextInvestor + s.sessionsPerProcess);
        nextInvestor += s.sessionsPerProcess;
        // A rate of 0 stays 0 after the division and so still means a closed loop.
        plan.ordersPerSecond = s.ordersPerSecond / s.processes;
        plan.inFlightPerSession = s.inFlightPerSession;
        plan.warmUpSeconds = warmUp;
        plan.seconds = seconds;
        children.push_back(forkClient(plan));
    }
    return children;
}

Clock::duration secondsOf(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Waits until the clients are ready, releases them together, lets the warm-up pass, then measures
// the server over the window and collects each client's figures.
Outcome run(const Scenario& s, FrontProcess& front, const std::string& folder,
            std::vector<Investor>::const_iterator& nextInvestor, double seconds) {
    // At most half a second, and no longer than the window: a window of 0.05 s gets a warm-up of
    // 0.05 s.
    const double warmUp = std::min(0.5, seconds);
    std::vector<Child> children = startClients(s, front.address(), folder, nextInvestor, warmUp, seconds);
    Outcome o;
    o.complete = true;
    // readyByte stands before the && so that each client is waited for even after one has failed.
    // The lines below keep the same order for the same reason.
    for (const Child& c : children) o.complete = readyByte(c.result) && o.complete;
    // Both sleeps count from this one mark, so a late wake-up from the first does not push back
    // the second.
    Clock::time_point go = Clock::now();
    for (const Child& c : children) o.complete = write(c.go, "g", 1) == 1 && o.complete;
    std::this_thread::sleep_until(go + secondsOf(warmUp));
    // Read at the end of the warm-up, so the server's cost for logins and first orders stays out
    // of the window.
    double serverBefore = front.cpuSeconds();
    std::this_thread::sleep_until(go + secondsOf(warmUp + seconds));
    double serverCpu = front.cpuSeconds() - serverBefore;
    for (const Child& c : children) {
        ClientFigures f;
        // The figures are read before waitpid: a client with more samples than the pipe holds
        // blocks in its write until they are read, and would never exit.
        o.complete = readFigures(c.result, f, o.samples) && o.complete;
        add(o.total, f);
        close(c.go);
        close(c.result);
        int status = 0;
        waitpid(c.pid, &status, 0);
        o.complete = WIFEXITED(status) && WEXITSTATUS(status) == 0 && o.complete;
    }
    // The lower bound avoids a division by zero when no client reported a window.
    double window = std::max(o.total.windowSeconds, 1e-9);
    o.ordersPerSecond = double(o.total.filledInWindow) / window;
    // CPU seconds over window seconds: 3 s of CPU in a 2 s window is 1.5 cores.
    o.serverCores = serverCpu / window;
    o.clientCores = o.total.cpuSeconds / window;
    // The samples of all clients are pooled, so the percentiles are over orders, not averages of
    // each client's percentiles.
    std::vector<double> latencies(o.samples.begin(), o.samples.end());
    o.p50 = benchfloors::quantile(latencies, 0.5);
    o.p99 = benchfloors::quantile(latencies, 0.99);
    o.p999 = benchfloors::quantile(latencies, 0.999);
    return o;
}

// What went wrong with a scenario, one line each; none when it ran cleanly.
int reportFaults(const Scenario& s, const Outcome& o) {
    const ClientFigures& t = o.total;
    int faults = 0;
    auto fault = [&](const std::string& line) {
        std::printf("  %s: %s\n", s.name, line.c_str());
        ++faults;
    };
    if (!o.complete) fault("a client process failed or did not report");
    if (t.ready < t.sessions)
        fault(std::to_string(t.sessions - t.ready) + " of " + std::to_string(t.sessions) + " sessions not logged in");
    if (t.refusedLogins > 0)
        fault(std::to_string(t.refusedLogins) + " logins refused (last ErrorID " + std::to_string(t.lastRefusal) + ")");
    // More connections than logged-in sessions means that one connected again or never got through
    // its login.
    if (t.connects > t.ready || t.disconnects > 0)
        fault(std::to_string(t.connects) + " connections for " + std::to_string(t.ready) + " sessions, " +
              std::to_string(t.disconnects) + " lost");
    if (t.failed > 0) fault(std::to_string(t.failed) + " orders failed");
    // With 4,000 placed, 3,990 filled and 4 failed, 6 never ended.
    if (t.filled + t.failed < t.placed) fault(std::to_string(t.placed - t.filled - t.failed) + " orders never ended");
    // Catches a run in which nothing was placed, which the two order checks above would let pass.
    if (t.filledInWindow == 0) fault("no order filled in the window");
    return faults;
}

const char* verdict(bool holds) { return holds ? "holds" : "MISSED"; }

struct Arguments {
    double seconds = 2;
    std::string nuvfront = NUVTRADE_NUVFRONT_BINARY;
};

Arguments parse(int argc, char** argv) {
    Arguments a;
    // Options are read in pairs. An unknown name is skipped with its value, and a last argument
    // without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        // Text that is not a number reads as 0 and becomes 0.05; 60 becomes 30.
        if (std::strcmp(argv[i], "--seconds") == 0)
            a.seconds = std::clamp(std::atof(argv[i + 1]), 0.05, 30.0);
        else if (std::strcmp(argv[i], "--nuvfront") == 0)
            a.nuvfront = argv[i + 1];
    }
    return a;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args = parse(argc, argv);
    const Scenario scenarios[] = {{"200 sessions, 2,000 orders/s", 8, 25, 2000, 0},
                                  {"8 processes, 128 in flight each", 8, 8, 0, 16}};
    // Measured before the server starts, so its load does not disturb the floor.
    std::vector<double> roundTrips = benchfloors::loopbackRoundTrips(20000);
    const double floorP50 = benchfloors::quantile(roundTrips, 0.5);
    const double floorP99 = benchfloors::quantile(roundTrips, 0.99);
    // For reference: round trips spaced as one client process's paced orders.
    const auto gap = std::chrono::microseconds(int64_t(1e6 * scenarios[0].processes / scenarios[0].ordersPerSecond));
    // The gap is 1,000,000 * 8 / 2,000 = 4,000 us, so 400 spaced trips take at least 1.6 s.
    std::vector<double> spaced = benchfloors::loopbackRoundTrips(kSpacedSamples, gap);
    const double spacedP50 = benchfloors::quantile(spaced, 0.5), spacedP99 = benchfloors::quantile(spaced, 0.99);

    std::string folder = std::filesystem::absolute("front-load-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    int investorsNeeded = 0;
    // 8 * 25 + 8 * 8 = 264 accounts, enough for both scenarios without reuse. They are written
    // before the server starts, which is given the file's path.
    for (const Scenario& s : scenarios) investorsNeeded += s.processes * s.sessionsPerProcess;
    const std::vector<Investor> investors = writeLoadAccounts(folder + "/accounts.toml", investorsNeeded);
    int faults = 0;
    Outcome outcomes[2];
    try {
        // Lives inside the try block, so it is destroyed before the folder with its log and
        // accounts is removed on either path.
        FrontProcess front(args.nuvfront, folder + "/accounts.toml", kSettings, folder + "/nuvfront.log");
        auto nextInvestor = investors.cbegin();
        for (int i = 0; i < 2; ++i) outcomes[i] = run(scenarios[i], front, folder, nextInvestor, args.seconds);
        // A bad stop counts as a fault, but the figures already measured are still printed.
        if (!front.stop()) {
            std::printf("nuvfront did not stop cleanly\n");
            ++faults;
        }
    } catch (const std::exception& error) {
        std::printf("%s\n", error.what());
        std::filesystem::remove_all(folder);
        return 1;
    }
    std::filesystem::remove_all(folder);

    std::printf("nuvfront on loopback, %.1f s measured per scenario after a warm-up; microseconds\n", args.seconds);
    std::printf("floor: loopback TCP round trip p50 %.1f p99 %.1f\n", floorP50, floorP99);
    std::printf("reference: the same round trip after %lld us idle (the pace of one paced client) p50 %.1f p99 %.1f\n",
                static_cast<long long>(gap.count()), spacedP50, spacedP99);
    std::printf("%-32s %8s %6s %10s %8s %8s %8s %8s %8s %8s\n", "scenario", "sessions", "procs", "orders/s", "p50",
                "p99", "p99.9", "p99/fl", "server", "clients");
    for (int i = 0; i < 2; ++i) {
        const Outcome& o = outcomes[i];
        // The p99/fl column divides the p99 by the floor's median, not by the floor's own p99.
        std::printf("%-32s %8d %6d %10.0f %8.1f %8.1f %8.1f %7.1fx %7.2fc %7.2fc\n", scenarios[i].name,
                    o.total.sessions, scenarios[i].processes, o.ordersPerSecond, o.p50, o.p99, o.p999, o.p99 / floorP50,
                    o.serverCores, o.clientCores);
    }
    std::printf("(server, clients: CPU cores used over the window)\n");
    for (int i = 0; i < 2; ++i) faults += reportFaults(scenarios[i], outcomes[i]);

    std::printf("== summary\n");
    const Outcome& paced = outcomes[0];
    const Outcome& loaded = outcomes[1];
    // The goal uses the same ratio: with a floor median of 20 us, a p99 of up to 200 us holds.
    std::printf(
        "load tcp:// 200 sessions at %.0f orders/s: fill p99 %.1fx round trip (goal <= 10): %s; "
        "%.1fx the spaced round trip's p99\n",
        paced.ordersPerSecond, paced.p99 / floorP50, verdict(paced.p99 <= 10 * floorP50), paced.p99 / spacedP99);
    std::printf("load nuvfront, 8 client processes: %.0f orders/s, server %.2f cores (goal >= 100000): %s\n",
                loaded.ordersPerSecond, loaded.serverCores, verdict(loaded.ordersPerSecond >= 100000));
    int sessions = paced.total.sessions + loaded.total.sessions;
    int refused = paced.total.refusedLogins + loaded.total.refusedLogins;
    // The last word covers faults of every kind counted so far, not only those of the logins.
    std::printf("load logins: %d of %d sessions logged in, %d refused: %s\n", paced.total.ready + loaded.total.ready,
                sessions, refused, faults == 0 ? "clean" : "FAULTS");
    // Only faults make the exit status 1; a missed goal is printed but leaves it at 0.
    return faults == 0 ? 0 : 1;
}
