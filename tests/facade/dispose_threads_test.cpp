// Dispose while other host threads call the adapter: every call is either
// served by the live adapter or refused as disposed, never reads what
// Dispose frees, and Dispose waits for the calls already inside.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "orders/command_lines.h"
#include "support/adapter_fixture.h"
#include "support/watchdog.h"

namespace {

using namespace std::chrono_literals;

class DisposeThreads : public AdapterFixture {};

TEST_F(DisposeThreads, CallsOnOtherThreadsAreServedOrRefusedWhileDisposeRuns) {
    login();
    constexpr int kThreads = 4;
    constexpr int kCallsAfterDispose = 20;  // each thread, once it has seen Dispose return
    std::atomic<int> callsMade{0};
    std::atomic<bool> disposed{false};
    std::vector<std::thread> callers;
    for (int t = 0; t < kThreads; ++t) {
        callers.emplace_back([&, t] {
            for (int i = 0, after = 0; after < kCallsAfterDispose; ++i) {
                const bool wasDisposed = disposed.load();
                int32_t orderID = 0;
                const int32_t results[] = {
                    adapter->placeOrder(newOrder(("G" + std::to_string(t * 1000000 + i)).c_str()), orderID),
                    adapter->reqMiscellaneous(NUVTRADE_REQUEST_ACCOUNT, ""),
                };
                for (const int32_t result : results) {
                    // Sent, refused by the front's flow control, or refused by the adapter.
                    EXPECT_TRUE(result == NUVTRADE_CALL_SENT || result == NUVTRADE_CALL_TOO_MANY_IN_FLIGHT ||
                                result == NUVTRADE_CALL_OVER_RATE || result == NUVTRADE_CALL_REFUSED)
                        << result;
                    if (wasDisposed) {
                        EXPECT_EQ(NUVTRADE_CALL_REFUSED, result);
                    }
                }
                if (wasDisposed) {
                    EXPECT_EQ(0, adapter->getCurrentOrderID());
                    ++after;
                }
                ++callsMade;
            }
        });
    }
    // Dispose once the callers are well under way, so that it meets calls in progress.
    while (callsMade.load() < 100 * kThreads) std::this_thread::yield();
    runWithin(std::chrono::seconds(30), "Dispose", [&] { adapter->Dispose(); });
    disposed = true;
    for (std::thread& caller : callers) caller.join();
    stopped = true;  // nothing left to stop
}

// A host whose methods can hold the adapter's call that reached them until
// the test lets it go: that call is still inside the adapter meanwhile.
class HoldingHost : public RecordingHost {
public:
    void waitInside() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return inside_; });
    }
    bool heldOne() {
        std::lock_guard<std::mutex> lock(mutex_);
        return inside_;
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

protected:
    void holdUntilReleased() {
        std::unique_lock<std::mutex> lock(mutex_);
        inside_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool inside_ = false;
    bool released_ = false;
};

// Holds every failure report: the refused request that reported it stays inside.
class BlockingHost : public HoldingHost {
public:
    void SendString(const std::string& message) override {
        holdUntilReleased();
        RecordingHost::SendString(message);
    }
};

TEST_F(DisposeThreads, DisposeReturnsOnlyOnceACallInsideOnAnotherThreadHasReturned) {
    auto blocking = std::make_shared<BlockingHost>();
    adapter->init(blocking, "sim://", "9999", "8001", "secret-pw");
    std::thread caller([&] {
        int32_t orderID = 0;
        // Too few fields: refused with a failure report, which blocks in the host.
        EXPECT_EQ(NUVTRADE_CALL_REFUSED, adapter->placeOrder("ORDER001@G1@a", orderID));
    });
    blocking->waitInside();
    std::atomic<bool> returned{false};
    std::thread disposer([&] {
        adapter->Dispose();
        returned = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(returned.load()) << "Dispose returned while a call was still inside the adapter";
    blocking->release();
    runWithin(std::chrono::seconds(30), "Dispose after the call returned", [&] {
        disposer.join();
        caller.join();
    });
    EXPECT_TRUE(returned.load());
    stopped = true;
    int32_t orderID = 0;
    EXPECT_EQ(NUVTRADE_CALL_REFUSED, adapter->placeOrder(newOrder("G2"), orderID));
    EXPECT_EQ(0, adapter->getCurrentOrderID());
}

// Holds the log line of a refusal that says the adapter is disposed; every
// other line passes.
class HoldsDisposedRefusals : public HoldingHost {
public:
    void writeLog(int level, const std::string& line) override {
        if (line.find("disposed") != std::string::npos) holdUntilReleased();
        RecordingHost::writeLog(level, line);
    }
};

TEST_F(DisposeThreads, ACallRefusedAfterDisposeBeganDoesNotHoldDispose) {
    auto holding = std::make_shared<HoldsDisposedRefusals>();
    adapter->init(holding, "sim://", "9999", "8001", "secret-pw");
    // Calls until one meets Dispose and is refused as disposed: that one
    // stays in the host, inside the adapter's call, until released.
    std::thread caller([&] {
        for (int i = 0; !holding->heldOne(); ++i) {
            int32_t orderID = 0;
            adapter->placeOrder(newOrder(("G" + std::to_string(i)).c_str()), orderID);
        }
    });
    std::thread disposer([&] { adapter->Dispose(); });
    holding->waitInside();
    runWithin(std::chrono::seconds(30), "Dispose while a refusal after it waits in the host", [&] { disposer.join(); });
    holding->release();
    caller.join();
    stopped = true;
}

}  // namespace
