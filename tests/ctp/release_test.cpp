// Release: no callback after it returns, also from inside a callback; what a
// callback throws never stops the client thread.
#include "support/sim_harness.h"

#include <atomic>

using namespace simtest;

namespace {

// Counts calls that arrive after the test marked the client released.
class WatchingSpi : public RecordingSpi {
public:
    std::atomic<bool> released{false};
    std::atomic<int> late{0};

protected:
    void record(Call call) override {
        if (released) ++late;
        RecordingSpi::record(std::move(call));
    }
};

TEST(Release, NoCallbackFollowsItsReturn) {
    std::string address = testAddress("order_rate=1000");
    Client other(address);
    other.open("8001");
    WatchingSpi watching;
    Client client(address);
    client.open("8001");
    client.api->RegisterSpi(&watching);
    for (int i = 1; i <= 30; ++i) ASSERT_EQ(other.insert(limitOrder("m2505", '0', '0', 2690, 1, std::to_string(i))), 0);
    client.release();  // notices for it are still queued and coming
    watching.released = true;
    for (int i = 31; i <= 40; ++i)
        ASSERT_EQ(other.insert(limitOrder("m2505", '0', '0', 2690, 1, std::to_string(i))), 0);
    other.barrier();
    EXPECT_EQ(watching.late, 0);
    EXPECT_GT(other.spi.count("OnRtnOrder"), 60u);
}

// Releases its client from inside the first order notice.
class ReleasingSpi : public RecordingSpi {
public:
    CThostFtdcTraderApi* api = nullptr;
    std::atomic<int> afterRelease{0};

    void OnRtnOrder(CThostFtdcOrderField* order) override {
        if (!api) {
            ++afterRelease;
            return;
        }
        RecordingSpi::OnRtnOrder(order);
        CThostFtdcTraderApi* releasing = api;
        api = nullptr;
        releasing->Release();
    }
};

TEST(Release, FromInsideACallbackEndsTheClientWhenTheCallbackReturns) {
    ReleasingSpi releasing;  // outlives the client thread's last callback
    std::string address = testAddress("order_rate=1000");
    Client other(address);
    other.open("8001");
    Client client(address);
    client.open("8001");
    releasing.api = client.api;
    client.api->RegisterSpi(&releasing);
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, "1")), 0);
    client.api = nullptr;  // the spi releases it
    ASSERT_TRUE(releasing.waitCount("OnRtnOrder", 1));
    for (int i = 1; i <= 5; ++i) ASSERT_EQ(other.insert(limitOrder("m2505", '0', '0', 2690, 1, std::to_string(i))), 0);
    other.barrier();
    EXPECT_EQ(releasing.afterRelease, 0);
}

// Throws from every order notice, a different kind of exception each time.
class ThrowingSpi : public RecordingSpi {
public:
    void OnRtnOrder(CThostFtdcOrderField* order) override {
        RecordingSpi::OnRtnOrder(order);
        if (++thrown % 2) throw std::runtime_error("host failure");
        throw 42;
    }
    int thrown = 0;
};

TEST(Release, WhatACallbackThrowsDoesNotStopTheThread) {
    ThrowingSpi throwing;
    Client client(testAddress());
    client.open("8001");
    client.api->RegisterSpi(&throwing);
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, "1")), 0);
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, "2")), 0);
    ASSERT_TRUE(throwing.waitCount("OnRtnOrder", 4));
    client.api->RegisterSpi(&client.spi);
    client.barrier();  // the thread still answers
    EXPECT_EQ(client.spi.count("OnRspSettlementInfoConfirm"), 2u) << "the one of open() and the barrier's";
}

TEST(Release, BeforeInitAndJoinWithoutAThread) {
    CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi(freshFolder().c_str());
    EXPECT_EQ(api->Join(), 0);
    api->Release();
}

}  // namespace
