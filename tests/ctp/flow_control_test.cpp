// Request results under flow control: one query in flight (-2), queries per
// second (-3), order requests over the per-second limit held, not refused.
#include "support/sim_harness.h"

#include <atomic>

using namespace simtest;

namespace {

// Holds the client thread inside the first callback of the kind it gates
// (an instrument answer or an order notice) until let go.
class GatedSpi : public RecordingSpi {
public:
    enum class Gate { InstrumentAnswer, OrderNotice };
    explicit GatedSpi(Gate gate = Gate::InstrumentAnswer) : gate_(gate) {}
    void OnRspQryInstrument(CThostFtdcInstrumentField* r, CThostFtdcRspInfoField* i, int id, bool last) override {
        RecordingSpi::OnRspQryInstrument(r, i, id, last);
        if (gate_ == Gate::InstrumentAnswer) hold();
    }
    void OnRtnOrder(CThostFtdcOrderField* r) override {
        RecordingSpi::OnRtnOrder(r);
        if (gate_ == Gate::OrderNotice) hold();
    }
    void waitEntered() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return entered_; });
    }
    void letGo() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    void hold() {
        std::unique_lock<std::mutex> lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }

    const Gate gate_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
};

CThostFtdcQryTradingAccountField accountQuery() {
    CThostFtdcQryTradingAccountField q = {};
    put(q.BrokerID, "9999");
    put(q.InvestorID, "8001");
    return q;
}

TEST(FlowControl, ASecondQueryWhileOneIsInFlightReturnsMinusTwo) {
    GatedSpi gated;  // outlives the client
    Client client(testAddress());
    client.open("8001");
    client.api->RegisterSpi(&gated);
    CThostFtdcQryInstrumentField all = {};
    ASSERT_EQ(client.api->ReqQryInstrument(&all, client.nextQueryId()), 0);
    gated.waitEntered();  // the download's first answer is in the callback, more are to come
    auto q = accountQuery();
    // A fresh second rules out the per-second limit: the result must come from the query still in
    // flight, not from the count.
    advanceToNextSecond();
    EXPECT_EQ(client.api->ReqQryTradingAccount(&q, ++client.requestId), -2);
    gated.letGo();
    ASSERT_TRUE(gated.waitUntil([](const std::vector<Call>& calls) { return !calls.empty() && calls.back().isLast; }));
    client.api->RegisterSpi(&client.spi);
    advanceToNextSecond();
    EXPECT_EQ(client.api->ReqQryTradingAccount(&q, ++client.requestId), 0);
}

TEST(FlowControl, QueriesOverThePerSecondLimitReturnMinusThree) {
    static const struct { int rate; } cases[] = {{1}, {3}};
    for (const auto& c : cases) {
        Client client(testAddress("query_rate=" + std::to_string(c.rate)));
        client.open("8001");
        auto q = accountQuery();
        advanceToNextSecond();
        for (int i = 0; i < c.rate; ++i) {
            int id = ++client.requestId;
            ASSERT_EQ(client.api->ReqQryTradingAccount(&q, id), 0) << c.rate;
            // Each answer is awaited before the next query; otherwise the loop could get -2 for a
            // query in flight instead of reaching the rate.
            client.waitAnswer("OnRspQryTradingAccount", id);
        }
        EXPECT_EQ(client.api->ReqQryTradingAccount(&q, ++client.requestId), -3) << c.rate;
        // From 12000 ms this adds 999 and gives 12999, still the same second; the single
        // millisecond added below reaches 13000, where a query is accepted again.
        testClock().advance(999 - testClock().nowMs() % 1000);  // the last millisecond of the same second
        EXPECT_EQ(client.api->ReqQryTradingAccount(&q, ++client.requestId), -3) << c.rate;
        testClock().advance(1);
        EXPECT_EQ(client.api->ReqQryTradingAccount(&q, ++client.requestId), 0) << c.rate;
    }
}

// With two orders a second, five orders go out as 2, 2 and 1. Each resting order gives two
// notices, so the totals are 4, 8 and 10.
TEST(FlowControl, OrdersOverThePerSecondLimitWaitForTheNextSecond) {
    Client client(testAddress("order_rate=2"));
    client.open("8001");
    advanceToNextSecond();
    for (const char* ref : {"1", "2", "3", "4", "5"})
        ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, ref)), 0) << "held, not refused";
    client.barrier();
    EXPECT_EQ(client.spi.count("OnRtnOrder"), 4u) << "two orders this second";
    advanceToNextSecond();
    ASSERT_TRUE(client.spi.waitCount("OnRtnOrder", 8));
    // Waiting for 8 alone would also pass if more orders had gone out; the exact count after the
    // barrier shows the fifth is still held.
    client.barrier();
    EXPECT_EQ(client.spi.count("OnRtnOrder"), 8u) << "two more the next second";
    advanceToNextSecond();
    ASSERT_TRUE(client.spi.waitCount("OnRtnOrder", 10));
    auto notices = client.spi.records<CThostFtdcOrderField>("OnRtnOrder");
    // Notices come in pairs, one pair an order: index 4 belongs to the third order, so its ref
    // must be 3.
    for (size_t i = 0; i < notices.size(); i += 2)
        EXPECT_EQ(std::string(notices[i].OrderRef), std::to_string(i / 2 + 1)) << "sent in the order given";
}

TEST(FlowControl, LoginAndConfirmationAreNotQueries) {
    Client client(testAddress());
    client.open("8001");  // login and confirmation in the same second
    // The clock is not moved after open, so a login or confirmation counted as a query would use
    // up part of this second's limit.
    auto q = accountQuery();
    EXPECT_EQ(client.api->ReqQryTradingAccount(&q, ++client.requestId), 0);
}

// An order sent in a second with room while others wait from an earlier
// second goes after them: the client thread, which would send the waiting
// ones, is held in a callback meanwhile, so only the request itself moves
// them.
TEST(FlowControl, AnOrderSentWhileOthersAreHeldGoesAfterThem) {
    GatedSpi gated(GatedSpi::Gate::OrderNotice);  // outlives the client
    Client client(testAddress("order_rate=1"));
    client.open("8001");
    client.api->RegisterSpi(&gated);
    advanceToNextSecond();
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, "1")), 0);
    gated.waitEntered();  // in order 1's first notice: the client thread sends nothing
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, "2")), 0) << "held, not refused";
    advanceToNextSecond();
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, "3")), 0) << "held behind order 2";
    gated.letGo();
    advanceToNextSecond();
    ASSERT_TRUE(gated.waitCount("OnRtnOrder", 6));
    auto notices = gated.records<CThostFtdcOrderField>("OnRtnOrder");
    for (size_t i = 0; i < notices.size(); i += 2)
        EXPECT_EQ(std::string(notices[i].OrderRef), std::to_string(i / 2 + 1)) << "sent in the order given";
}

}  // namespace
