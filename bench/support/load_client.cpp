/*
 * Runs one load client: it logs sessions in, reports readiness, waits for a go byte, places orders
 * through a warm-up and a measured window, and sends back totals and latencies. Orders come either
 * from a pacing thread at a fixed rate or from the sessions, told to keep a set number in flight.
 * readFigures is the receiving half and must match the order in which runClient writes.
 */
#include "support/load_client.h"

#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <thread>

namespace benchload {
namespace {

constexpr auto kLoginTimeout = std::chrono::seconds(20);
constexpr auto kSettleTimeout = std::chrono::seconds(10);

double cpuSecondsNow() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A single write may take only part of the data, so the rest is offered again; readAll works the
// same way and also fails when the stream ends early.
bool writeAll(int fd, const void* data, size_t size) {
    auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n <= 0) return false;
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

bool readAll(int fd, void* data, size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = read(fd, bytes, size);
        if (n <= 0) return false;
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

using Sessions = std::vector<std::unique_ptr<LoadSession>>;

Clock::duration secondsOf(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

int64_t filledSoFar(const Sessions& sessions) {
    int64_t filled = 0;
    for (const auto& s : sessions) filled += s->filled();
    return filled;
}

// Places orders evenly spaced in time, each session in turn, until `end`.
void pace(const Sessions& sessions, double ordersPerSecond, Clock::time_point start, Clock::time_point end) {
    const double interval = 1.0 / ordersPerSecond;
    for (size_t i = 0;; ++i) {
        // Due times count from start, not from the previous order, so delays don't add up and a
        // late pacer catches up. At 200 orders per second, order 3 is due at 15 ms and, with two
        // sessions, goes to session 1.
        Clock::time_point due = start + secondsOf(double(i) * interval);
        if (due >= end) return;
        std::this_thread::sleep_until(due);
        sessions[i % sessions.size()]->placeNext();
    }
}

// Runs the plan over the ready sessions; fills in the window's figures.
void drive(const ClientPlan& plan, const Sessions& sessions, ClientFigures& figures) {
    Clock::time_point start = Clock::now();
    Clock::time_point windowStart = start + secondsOf(plan.warmUpSeconds);
    Clock::time_point end = windowStart + secondsOf(plan.seconds);
    for (const auto& s : sessions) s->measureFrom(windowStart);
    std::thread pacer;
    if (plan.ordersPerSecond > 0)
        pacer = std::thread([&] { pace(sessions, plan.ordersPerSecond, start, end); });
    else
        for (const auto& s : sessions) s->keepInFlight(plan.inFlightPerSession);
    std::this_thread::sleep_until(windowStart);
    // Totals taken here are subtracted at the end, which leaves the warm-up out.
    int64_t filledBefore = filledSoFar(sessions);
    double cpuBefore = cpuSecondsNow();
    std::this_thread::sleep_until(end);
    figures.filledInWindow = filledSoFar(sessions) - filledBefore;
    figures.cpuSeconds = cpuSecondsNow() - cpuBefore;
    figures.windowSeconds = std::chrono::duration<double>(Clock::now() - windowStart).count();
    for (const auto& s : sessions) s->stopPlacing();
    // The pacer uses start, end and the sessions by reference, so it must finish before this
    // function returns.
    if (pacer.joinable()) pacer.join();
    // One deadline serves all sessions, so the timeout isn't granted afresh to each.
    Clock::time_point settleBy = Clock::now() + kSettleTimeout;
    for (const auto& s : sessions) s->waitSettled(settleBy);
}

}  // namespace

int runClient(const ClientPlan& plan, int goFd, int resultFd) {
    Sessions all, ready;
    for (const Investor& investor : plan.investors)
        all.push_back(std::make_unique<LoadSession>(investor, plan.address, plan.flowPath));
    Clock::time_point loginBy = Clock::now() + kLoginTimeout;
    // Moving leaves a null entry in all, which the later loop skips; sessions that didn't get
    // ready stay there and still count in the totals.
    for (auto& s : all)
        if (s->waitReady(loginBy)) ready.push_back(std::move(s));
    char byte = kReadyByte;
    if (!writeAll(resultFd, &byte, 1) || !readAll(goFd, &byte, 1)) return 1;

    ClientFigures figures;
    figures.sessions = int32_t(plan.investors.size());
    figures.ready = int32_t(ready.size());
    if (!ready.empty()) drive(plan, ready, figures);
    std::vector<float> samples;
    for (const auto* group : {&ready, &all})
        for (const auto& s : *group) {
            if (!s) continue;
            LoadSession::Figures f = s->figures();
            figures.placed += f.placed, figures.filled += f.filled, figures.failed += f.failed;
            figures.connects += f.connects, figures.disconnects += f.disconnects;
            figures.refusedLogins += f.refusedLogins;
            if (f.lastRefusal != 0) figures.lastRefusal = f.lastRefusal;
            samples.insert(samples.end(), s->latencies().begin(), s->latencies().end());
        }
    // The samples are copied by now, so the sessions can be destroyed before the results go out.
    ready.clear();
    all.clear();
    figures.samples = uint32_t(samples.size());
    // The fixed-size figures go first because their samples count tells the reader how many floats
    // follow.
    bool sent = writeAll(resultFd, &figures, sizeof figures) &&
                writeAll(resultFd, samples.data(), samples.size() * sizeof(float));
    return sent ? 0 : 1;
}

// Samples are appended, so the results of several clients can gather in one vector, while figures
// is overwritten.
bool readFigures(int fd, ClientFigures& figures, std::vector<float>& samples) {
    if (!readAll(fd, &figures, sizeof figures)) return false;
    size_t before = samples.size();
    samples.resize(before + figures.samples);
    return readAll(fd, samples.data() + before, size_t(figures.samples) * sizeof(float));
}

}  // namespace benchload
