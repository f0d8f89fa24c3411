// On our client and the simulated front: a host that trades from its
// callbacks (an order on every fill, a position query after every position
// answer) while the adapter is stopped or destroyed. The ending returns within
// its watchdog's limit, and no callback reaches the host after it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "nuvtrade/NUVTradeAdapterDN.h"
#include "support/reentering_host.h"
#include "support/scoped_workdir.h"
#include "support/sim_harness.h"
#include "support/stopping_host.h"
#include "support/watchdog.h"

namespace {

using NUVTradeInterface::NUVTradeAdapterDN;

std::string orderLine(int reference, bool buy) {
    std::string f[26];
    f[0] = "ORDER001", f[1] = "G" + std::to_string(reference), f[6] = "SHFE", f[15] = "SQ-cu2501";
    f[16] = buy ? "1" : "2", f[17] = "1", f[18] = buy ? "75100" : "74900", f[20] = "1", f[24] = "1";
    f[25] = "1";  // opening both ways: no position runs short
    std::string line = f[0];
    for (int i = 1; i < 26; ++i) line += "@" + f[i];
    return line;
}

// Buys on one fill and sells on the next, for as long as the funds last, and asks for positions
// again whenever an answer ends; counts fills and keeps every result.
class TradingHost : public ReenteringHost {
public:
    std::atomic<int> fills{0};

    void SendString(const std::string& message) override {
        RecordingHost::SendString(message);
        if (message.rfind("FILCST01", 0) != 0) return;
        const int n = ++fills;
        int32_t orderID = 0;
        keep(adapter->placeOrder(orderLine(1000 + n, n % 2 == 0), orderID));
    }
    void onUpperEvent(int code, const std::string& text) override {
        RecordingHost::onUpperEvent(code, text);
        if (code == NUVTRADE_EVENT_INSTRUMENTS_END || code == NUVTRADE_EVENT_POSITIONS_END)
            keep(adapter->reqMiscellaneous(NUVTRADE_REQUEST_POSITIONS, ""));
    }
};

bool hasEvent(const RecordingHost& host, int code) {
    for (const Event& e : host.eventList()) {
        if (e.code == code) return true;
    }
    return false;
}

class StopReentryOnSim : public ::testing::Test {
protected:
    void SetUp() override {
        simtest::testClock();
        workDir = std::make_unique<testsupport::ScopedWorkDir>("nuvsim-stop");
        simtest::writeFrontConfig(simtest::authOf("8001"));  // the demo investor authenticates
    }
    void TearDown() override { workDir.reset(); }

    std::unique_ptr<testsupport::ScopedWorkDir> workDir;
};

TEST_F(StopReentryOnSim, EndingWhileTheHostTradesFromCallbacks) {
    static const struct {
        const char* name;
        bool stop;  // otherwise destroyed without stop
    } cases[] = {{"stop", true}, {"destroy", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto host = std::make_shared<TradingHost>();
        auto adapter = std::make_unique<NUVTradeAdapterDN>(100);
        host->adapter = adapter.get();
        const std::string address =
            "sim://?name=" + simtest::testName() + "_" + c.name + "&query_rate=1000&order_rate=1000";
        adapter->init(host, address, "9999", "8001", "unused");
        adapter->start();
        ASSERT_TRUE(waitUntil([&] { return hasEvent(*host, 0); }));
        ASSERT_EQ(NUVTRADE_CALL_SENT,
                  adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001," + simtest::passwordOf("8001")));
        ASSERT_TRUE(waitUntil([&] { return hasEvent(*host, 98); }));
        ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_INSTRUMENTS, ""));
        ASSERT_TRUE(waitUntil([&] { return hasEvent(*host, 101); }));
        int32_t orderID = 0;
        ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->placeOrder(orderLine(1000, true), orderID));
        ASSERT_TRUE(waitUntil([&] { return host->fills.load() >= 20; }))
            << host->fills.load() << " fills; last: " << (host->messages().empty() ? "" : host->messages().back())
            << " / " << (host->logs().empty() ? "" : host->logs().back());

        runWithin(std::chrono::seconds(20), c.name, [&] {
            if (c.stop) adapter->stop();
            adapter.reset();
        });
        const std::size_t seen = host->entries().size();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(seen, host->entries().size()) << "a callback reached the host after the adapter ended";
        for (int result : host->results()) EXPECT_TRUE(result <= 0 && result >= -4) << result;
    }
}

// stop() from inside each host callback of a session: it returns, and no call
// reaches the host after it; Dispose then ends the API once the callback has
// returned.
TEST_F(StopReentryOnSim, StopFromEachHostCallback) {
    for (const StoppingHost::Trigger& trigger : StoppingHost::everyCallback()) {
        SCOPED_TRACE(trigger.name);
        auto host = std::make_shared<StoppingHost>(trigger);
        auto adapter = std::make_unique<NUVTradeAdapterDN>(100);
        host->adapter = adapter.get();
        std::string address =
            "sim://?name=" + simtest::testName() + "_" + trigger.name + "&query_rate=1000&order_rate=1000";
        for (char& c : address)
            if (c == ' ') c = '_';
        adapter->init(host, address, "9999", "8001", "unused");
        adapter->start();
        bool stopped = false;
        runWithin(std::chrono::seconds(60), trigger.name, [&] {
            stopped = host->runSessionUntilStopped("8001," + simtest::passwordOf("8001"), orderLine(1000, true));
        });
        ASSERT_TRUE(stopped) << "the session never reached the trigger, or stop() did not return";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(std::vector<std::string>{}, host->callsAfterStop());
        runWithin(std::chrono::seconds(20), "Dispose", [&] { adapter->Dispose(); });
        adapter.reset();
        EXPECT_EQ(std::vector<std::string>{}, host->callsAfterStop());
    }
}

}  // namespace
