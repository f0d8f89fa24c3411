// Several host threads send orders, cancels and queries on two clients while
// the front's notices flow back: every callback runs on its client's thread,
// one at a time, and every accepted order is told. Runs under TSan too.
#include "support/sim_harness.h"

#include <atomic>
#include <set>

using namespace simtest;

namespace {

// Checks that callbacks never overlap and all run on one thread.
class SerialSpi : public RecordingSpi {
public:
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};

protected:
    void record(Call call) override {
        if (inside.fetch_add(1) != 0) ++overlaps;
        RecordingSpi::record(std::move(call));
        inside.fetch_sub(1);
    }
};

TEST(Threads, RequestsFromManyThreadsWhileCallbacksFlow) {
    std::string address = testAddress("order_rate=100000&query_rate=1000");
    SerialSpi buyerSpi, sellerSpi;  // outlive the clients, which are released first
    Client buyer(address), seller(address);
    buyer.open("8001");
    seller.open("8002");
    buyer.api->RegisterSpi(&buyerSpi);
    seller.api->RegisterSpi(&sellerSpi);
    constexpr int kThreads = 4, kOrders = 50;
    std::atomic<int> nextRef{0};
    std::atomic<int> badResults{0};
    auto trade = [&](Client& client, char direction) {
        for (int i = 0; i < kOrders; ++i) {
            CThostFtdcInputOrderField order = limitOrder("m2505", direction, '0', 2700, 1, "");
            put(order.InvestorID, client.investor);
            if (client.api->ReqOrderInsert(&order, nextRef.fetch_add(1) + 1000) != 0) ++badResults;
        }
    };
    auto query = [&](Client& client) {
        for (int i = 0; i < 50; ++i) {
            CThostFtdcQryTradingAccountField q = {};
            int result = client.api->ReqQryTradingAccount(&q, 5000 + i);
            if (result != 0 && result != -2 && result != -3) ++badResults;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(trade, std::ref(t % 2 ? seller : buyer), t % 2 ? '1' : '0');
    threads.emplace_back(query, std::ref(buyer));
    threads.emplace_back([&] { testClock().advance(1000); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(badResults, 0);

    for (Client* client : {&buyer, &seller}) {
        SerialSpi& spi = client == &buyer ? buyerSpi : sellerSpi;
        ASSERT_TRUE(spi.waitUntil([](const std::vector<Call>& calls) {
            int accepted = 0;
            for (const Call& c : calls)
                if (auto* o = std::get_if<CThostFtdcOrderField>(&c.body)) accepted += o->OrderStatus == 'a';
            return accepted == kThreads / 2 * kOrders;
        }));
        EXPECT_EQ(spi.overlaps, 0);
        std::set<std::thread::id> callbackThreads;
        for (const Call& c : spi.calls()) callbackThreads.insert(c.thread);
        EXPECT_EQ(callbackThreads.size(), 1u);
        EXPECT_EQ(callbackThreads.count(std::this_thread::get_id()), 0u);
    }
}

}  // namespace
