// Host threads placing, cancelling and modifying orders while the front's
// thread stores instruments and delivers reports: every request gets its own
// number and every report reaches the host.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "orders/command_lines.h"
#include "support/adapter_fixture.h"
#include "support/copper_contract.h"
#include "support/records.h"

using namespace testsupport;

namespace {

// Runs order calls on several host threads while the front delivers instruments and reports, then
// checks the totals. The code maps are shared: the callbacks add contracts to them while orders
// look theirs up. Request numbers and the host's record are shared as well.
class OrderThreads : public AdapterFixture {};

TEST_F(OrderThreads, ConcurrentOrdersAndReports) {
    mapCopperContract();
    login();
    host->clear();
    constexpr int kThreads = 6;
    constexpr int kPerThread = 40;
    constexpr int kNotices = 200;
    for (int i = 0; i < kNotices; ++i) {
        // Captures the index by value, since the callback may run after the loop has moved on.
        front->deliver([i](CThostFtdcTraderSpi& spi) {
            CThostFtdcInstrumentField instrument{};
            setField(instrument.ExchangeID, "DCE");
            setField(instrument.InstrumentID, ("m" + std::to_string(1000 + i)).c_str());
            makeCodeMap(&instrument);
            CThostFtdcOrderField order = exampleOrder();
            spi.OnRtnOrder(&order);
            CThostFtdcTradeField trade = exampleTrade();
            spi.OnRtnTrade(&trade);
        });
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // With 40 orders per thread, steps of 1000 keep the references distinct: thread 5
                // uses 5000 to 5039.
                const std::string ref = "G" + std::to_string(t * 1000 + i);
                int32_t orderID = 0;
                EXPECT_EQ(NUVTRADE_CALL_SENT, adapter->placeOrder(newOrder(ref.c_str()), orderID));
                EXPECT_EQ(t * 1000 + i, orderID);
                EXPECT_EQ(0, adapter->cancelOrder(cancelCommand(ref.c_str())));
                EXPECT_EQ(0, adapter->modifyOrder(modifyCommand(ref.c_str())));
            }
        });
    }
    // All requests must be made before waiting for the front, and both steps must be finished
    // before anything is counted.
    for (std::thread& t : threads) t.join();
    front->waitIdle();

    EXPECT_EQ(static_cast<std::size_t>(kThreads * kPerThread), front->orderInserts().size());
    EXPECT_EQ(static_cast<std::size_t>(2 * kThreads * kPerThread), front->orderActions().size());
    const std::vector<int> numbers = front->requestIDs();
    // A set drops duplicates, so equal sizes prove that no number was given out twice.
    EXPECT_EQ(numbers.size(), std::set<int>(numbers.begin(), numbers.end()).size());
    const auto messages = host->messages();
    // Two reports for each of 200 notices make 400; successful requests add none.
    ASSERT_EQ(static_cast<std::size_t>(2 * kNotices), messages.size());
    for (const std::string& m : messages) {
        // Whole-text comparison would expose a report garbled by another thread; their order is
        // left open.
        EXPECT_TRUE(m == kExampleOrderReport || m == kExampleTradeReport) << m;
    }
}

}  // namespace
