// Two adapters in one process, on the simulated front. The callback bridge and
// the code maps are one per process: a second adapter takes over every
// callback of the first and its stop releases the maps both use. That is kept
// as it is, and said to both hosts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "integration/waiting_host.h"
#include "nuvtrade/NUVTradeAdapterDN.h"
#include "support/recording_host.h"
#include "support/scoped_workdir.h"
#include "support/sim_harness.h"

namespace {

using Entry = RecordingHost::Entry;
using Kind = RecordingHost::Kind;

// 26 fields: a limit order of the host's layout.
std::string orderCommand(const std::string& local, const std::string& contract) {
    std::string f[26];
    f[0] = "ORDER001", f[1] = local, f[6] = "SHFE", f[15] = contract, f[16] = "1";
    f[17] = "1", f[18] = "75100", f[20] = "1", f[24] = "1", f[25] = "1";
    std::string line = f[0];
    for (int i = 1; i < 26; ++i) line += "@" + f[i];
    return line;
}

bool logged(const RecordingHost& host, const std::string& start) {
    for (const Entry& e : host.entries())
        if (e.kind == Kind::Log && e.text.rfind(start, 0) == 0) return true;
    return false;
}

TEST(TwoAdapters, TheSecondTakesTheCallbacksAndItsStopReleasesTheMapsBothUse) {
    simtest::testClock();
    testsupport::ScopedWorkDir workDir("nuvsim-two-adapters");
    const std::string address = simtest::testAddress("query_rate=100");
    const std::string password = simtest::passwordOf("8002");
    auto firstHost = std::make_shared<WaitingHost>();
    NUVTradeInterface::NUVTradeAdapterDN first(100);
    first.init(firstHost, address, "9999", "8002", password);
    first.start();
    ASSERT_TRUE(firstHost->waitEvent(NUVTRADE_EVENT_CONNECTED));
    ASSERT_EQ(NUVTRADE_CALL_SENT, first.reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8002," + password));
    ASSERT_TRUE(firstHost->waitEvent(NUVTRADE_EVENT_SETTLEMENT_CONFIRMED));
    ASSERT_EQ(NUVTRADE_CALL_SENT, first.reqMiscellaneous(NUVTRADE_REQUEST_INSTRUMENTS, ""));
    ASSERT_TRUE(firstHost->waitEvent(NUVTRADE_EVENT_INSTRUMENTS_END));
    EXPECT_FALSE(logged(*firstHost, "NUVTradeAdapter: a second adapter")) << "one adapter alone is not warned about";

    auto secondHost = std::make_shared<WaitingHost>();
    {
        NUVTradeInterface::NUVTradeAdapterDN second(200);
        EXPECT_TRUE(logged(*firstHost, "NUVTradeAdapter: a second adapter is made while another is live;"));
        second.init(secondHost, address, "9999", "8002", password);
        EXPECT_TRUE(logged(*secondHost, "init: another adapter is live in this process;"));
        second.start();
        ASSERT_TRUE(secondHost->waitEvent(NUVTRADE_EVENT_CONNECTED));
        second.stop();
    }

    // The first adapter's order finds its contract no more: it goes out
    // without an instrument, the front refuses it (16), and the refusal
    // reaches the second adapter's server, not the first's.
    int32_t orderID = 0;
    ASSERT_EQ(NUVTRADE_CALL_SENT, first.placeOrder(orderCommand("G101", "SQ-cu2501"), orderID));
    EXPECT_TRUE(secondHost->waitMessage("ORDER001@G101@@@20000@@@@\x01"));
    EXPECT_TRUE(secondHost->waitFor(
        [](const Entry& e) { return e.kind == Kind::Log && e.text.rfind("OnRspOrderInsert() : code=16 ", 0) == 0; }));
    for (const Entry& e : firstHost->entries())
        EXPECT_EQ(std::string::npos, e.text.find("G101")) << "reached the first server: " << e.text;
    first.stop();
}

}  // namespace
