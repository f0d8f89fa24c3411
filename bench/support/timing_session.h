// A host session for the end-to-end benchmarks: the adapter library on our
// client, against the simulated front in process (sim://) or a front server
// started in this process on loopback (tcp://), logged in as investor 8002
// with one contract mapped, in a fresh working folder on disk. The host
// takes the times of each order's placement, its first ORDER001 and its
// FILCST01.
#ifndef NUVTRADE_BENCH_TIMING_SESSION_H
#define NUVTRADE_BENCH_TIMING_SESSION_H

#include "nuvtrade/CommunicationServer.h"
#include "nuvtrade/NUVTradeAdapterDN.h"

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace simfront {
class Engine;
class FrontServer;
}  // namespace simfront

namespace benche2e {

using Clock = std::chrono::steady_clock;
constexpr int kFirstRef = 1001;

struct OrderTimes {
    Clock::time_point placed, firstReport, fill;
    double placeMicros = 0;  // the caller's time in placeOrder
    bool reported = false, filled = false, failed = false;
};

// Takes the times of each order's first ORDER001 and its FILCST01.
class TimingHost : public NUVTradeInterface::CommunicationServer {
public:
    explicit TimingHost(std::size_t orders) : times(orders) {}
    void SendString(const std::string& message) override;
    void onUpperEvent(int code, const std::string&) override;
    void writeLog(int, const std::string&) override {}
    // Waits (at most 20 s) for the event `code`.
    bool waitEvent(int code);
    // The thread that called SendString last (the client's callback thread).
    pid_t callbackThread();

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<OrderTimes> times;
    std::vector<int> events;
    int outstanding = 0;
    pid_t callbackTid = 0;
};

// Buys at the market maker's offer and sells back at its bid, in turn: every
// order fills at once and the position stays flat.
std::string orderCommand(int ref);

// Places order `i` (reference kFirstRef + i) and takes its times; false when
// placeOrder refused it.
bool placeTimed(TimingHost& host, NUVTradeInterface::NUVTradeAdapterDN& adapter, int i);

struct SessionOptions {
    bool overTcp = false;
    std::size_t orders = 0;   // orders the host keeps times for
    std::string clientQuery;  // appended to the front address's query (e.g. "wait=spin")
};

// One session in this process, in a working folder of its own.
class TimingSession {
public:
    explicit TimingSession(const SessionOptions& options);
    ~TimingSession();  // stops the adapter, removes the folder
    TimingSession(const TimingSession&) = delete;
    TimingSession& operator=(const TimingSession&) = delete;

    // Logs in, confirms and maps the contract; false when a step failed.
    bool open();
    TimingHost& host() { return *host_; }
    NUVTradeInterface::NUVTradeAdapterDN& adapter() { return adapter_; }
    // The threads that were running before the adapter started (for tcp://,
    // the front server's and this one's).
    const std::vector<pid_t>& threadsBefore() const { return threadsBefore_; }

private:
    std::string folder_;
    std::shared_ptr<simfront::Engine> engine_;
    std::unique_ptr<simfront::FrontServer> server_;
    std::shared_ptr<TimingHost> host_;
    NUVTradeInterface::NUVTradeAdapterDN adapter_;
    std::string address_;
    std::vector<pid_t> threadsBefore_;
};

// Runs `scenario` in a child process (an adapter is one per process): it
// fills the `size` bytes at `result`, which come back through a pipe. False
// when the child gave none (`result` is then left as it was).
bool inChild(const std::function<void(void* result)>& scenario, void* result, std::size_t size);

// Heap bytes in use by this process (what malloc handed out, not yet freed).
std::size_t heapInUse();

}  // namespace benche2e

#endif
