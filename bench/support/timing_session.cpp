/*
 * Runs one timed session: the constructor prepares the working folder and front address, open()
 * logs the adapter in step by step, and placeTimed sends orders whose reports come back through
 * TimingHost. Order times, the outstanding count and the events are shared under the host's mutex,
 * with `changed` waking waiters. Reports are matched to orders by reference alone, so index i must
 * go with reference kFirstRef + i.
 */
#include "support/timing_session.h"

#include "simfront/accounts_file.h"
#include "simfront/embedded_data.h"
#include "simfront/engine.h"
#include "simfront/front_server.h"
#include "simfront/settings.h"
#include "support/thread_cpu.h"
#include "wire/clock.h"

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace benche2e {
namespace {

const char* const kSettings = "order_rate=100000&query_rate=100&liquidity_volume=1000000";
const char* const kInvestor = "8002";

std::string passwordOf(const std::string& investor) {
    for (const auto& seed : simfront::parseAccounts(simfront::kBundledAccountsToml).investors)
        if (seed.id == investor) return seed.password;
    return "";
}

}  // namespace

void TimingHost::SendString(const std::string& message) {
    // Read first, so that parsing and waiting for the lock don't add to the measured time.
    auto now = Clock::now();
    bool order = message.compare(0, 9, "ORDER001@") == 0, fill = message.compare(0, 9, "FILCST01@") == 0;
    if ((!order && !fill) || message.size() < 11 || message[9] != 'G') return;
    // "G1003" gives 1003 - 1001 = index 2. A reference below kFirstRef wraps to a huge unsigned
    // value, which the bounds check below rejects.
    std::size_t at = std::size_t(std::atoi(message.c_str() + 10) - kFirstRef);
    bool failure = message.find("@@@00000@") == std::string::npos;
    // Asked of the kernel once per thread: a system call per report would be
    // the measuring host's CPU, counted as the client's.
    thread_local const pid_t thisThread = gettid();
    std::lock_guard<std::mutex> lock(mutex);
    callbackTid = thisThread;
    // An order already filled or failed takes no more reports, so a second fill can't lower
    // outstanding twice.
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

void TimingHost::onUpperEvent(int code, const std::string&) {
    std::lock_guard<std::mutex> lock(mutex);
    events.push_back(code);
    changed.notify_all();
}

// Events are kept once received, so one that arrived before this call ends the wait at once.
bool TimingHost::waitEvent(int code) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(20), [&] {
        for (int e : events)
            if (e == code) return true;
        return false;
    });
}

pid_t TimingHost::callbackThread() {
    std::lock_guard<std::mutex> lock(mutex);
    return callbackTid;
}

std::string orderCommand(int ref) {
    bool buy = ref % 2 == 1;
    // Fields 0 type, 1 local code, 6 exchange, 15 contract, 16 direction, 17
    // volume, 18 price, 20 price type (limit), 24 validity (day), 25 offset.
    char line[160];
    std::snprintf(line, sizeof line, "ORDER001@G%d@@@@@DCE@@@@@@@@@DS-m2505@%c@1@%s@@1@@@@1@%c", ref, buy ? '1' : '2',
                  buy ? "2702" : "2698", buy ? '1' : '2');
    return line;
}

bool placeTimed(TimingHost& host, NUVTradeInterface::NUVTradeAdapterDN& adapter, int i) {
    std::string command = orderCommand(kFirstRef + i);  // made before the clock starts
    OrderTimes& t = host.times[std::size_t(i)];
    {
        // The count and start time are set before the call, since a report may arrive before
        // placeOrder returns. The lock is released first because SendString takes the same mutex;
        // holding it would block the report.
        std::lock_guard<std::mutex> lock(host.mutex);
        ++host.outstanding;
        t.placed = Clock::now();
    }
    int32_t id = 0;
    bool placed = adapter.placeOrder(command, id) == 0;
    auto returned = Clock::now();
    std::lock_guard<std::mutex> lock(host.mutex);
    t.placeMicros = std::chrono::duration<double, std::micro>(returned - t.placed).count();
    if (!placed) {
        t.failed = true;
        --host.outstanding;
    }
    return placed;
}

TimingSession::TimingSession(const SessionOptions& options)
    : folder_("e2e-bench-work-" + std::to_string(getpid())),
      host_(std::make_shared<TimingHost>(options.orders)),
      adapter_(kFirstRef - 1) {
    std::filesystem::create_directories(folder_ + "/config");
    std::filesystem::current_path(folder_);
    std::ofstream("config/NUVContracts.cfg") << "DCE,m2505\n";
    address_ = std::string("sim://?") + kSettings;
    if (options.overTcp) {
        simfront::Settings settings = simfront::parseSimAddress(address_);
        engine_ = std::make_shared<simfront::Engine>(settings, simfront::loadEngineData(settings), wire::systemClock());
        server_ = std::make_unique<simfront::FrontServer>(engine_, simfront::ServerOptions{});
        address_ = "tcp://127.0.0.1:" + std::to_string(server_->start());
        if (!options.clientQuery.empty()) address_ += "/?" + options.clientQuery;
    } else if (!options.clientQuery.empty()) {
        address_ += "&" + options.clientQuery;
    }
    // Taken after any front server has started and before open() starts the adapter, so the
    // adapter's own threads can be told apart.
    threadsBefore_ = benchcpu::threadsOfProcess();
}

TimingSession::~TimingSession() {
    adapter_.stop();
    adapter_.Dispose();
    // folder_ is a relative path, so the process must step back out before it can be removed, and
    // the adapter is stopped before that.
    std::filesystem::current_path("..");
    std::filesystem::remove_all(folder_);
}

// Each request is sent only after the event that completes the step before it; the && chain stops
// at the first refusal or timeout.
bool TimingSession::open() {
    std::string password = passwordOf(kInvestor);
    adapter_.init(host_, address_, "9999", kInvestor, password);
    adapter_.start();
    return host_->waitEvent(NUVTRADE_EVENT_CONNECTED) &&
           adapter_.reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, std::string(kInvestor) + "," + password) ==
               NUVTRADE_CALL_SENT &&
           host_->waitEvent(NUVTRADE_EVENT_SETTLEMENT_CONFIRMED) &&
           adapter_.reqMiscellaneous(NUVTRADE_REQUEST_INSTRUMENTS, "") == NUVTRADE_CALL_SENT &&
           host_->waitEvent(NUVTRADE_EVENT_INSTRUMENTS_END);
}

bool inChild(const std::function<void(void* result)>& scenario, void* result, std::size_t size) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(2);
    // Text still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::vector<unsigned char> bytes(size);
        scenario(bytes.data());
        ssize_t written = write(fds[1], bytes.data(), size);
        _exit(written == ssize_t(size) ? 0 : 1);
    }
    // With the parent's write end closed, read sees end of file if the child dies without writing,
    // instead of waiting forever.
    close(fds[1]);
    std::vector<unsigned char> bytes(size);
    bool got = read(fds[0], bytes.data(), size) == ssize_t(size);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got) std::copy(bytes.begin(), bytes.end(), static_cast<unsigned char*>(result));
    return got;
}

// Adds hblkhd because large blocks that malloc maps separately aren't counted in uordblks.
std::size_t heapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

}  // namespace benche2e
