// delivery=reader over tcp://: the notices' callbacks run on the thread that
// read them, still one at a time and in order; a callback may place the next
// order (its frame waits for the reading thread, which writes it when done)
// or release the client.
#include "tcp_peers.h"

#include <atomic>
#include <set>
#include <thread>

using namespace simtest;

namespace {

// Places the next order from each fill, up to `total`, and notes whether two
// callbacks ever ran at once.
class ChainingSpi : public RecordingSpi {
public:
    CThostFtdcTraderApi* api = nullptr;
    std::string investor;
    int total = 0;
    std::atomic<int> placed{0}, inside{0}, overlapped{0};

    void OnRtnOrder(CThostFtdcOrderField* order) override {
        Enter enter(*this);
        RecordingSpi::OnRtnOrder(order);
    }
    void OnRtnTrade(CThostFtdcTradeField* trade) override {
        Enter enter(*this);
        RecordingSpi::OnRtnTrade(trade);
        if (placed < total) placeNext();
    }
    void placeNext() {
        int n = ++placed;
        // Buys at the market maker's offer, sells back at its bid: each fills at once.
        bool buy = n % 2 == 1;
        auto order = limitOrder("m2505", buy ? '0' : '1', buy ? '0' : '1', buy ? 2702 : 2698, 1, std::to_string(n));
        put(order.InvestorID, investor);
        put(order.UserID, investor);
        EXPECT_EQ(api->ReqOrderInsert(&order, 1000 + n), 0);
    }

private:
    struct Enter {
        explicit Enter(ChainingSpi& entered) : spi(entered) {
            if (spi.inside++ > 0) ++spi.overlapped;
        }
        ~Enter() { --spi.inside; }
        ChainingSpi& spi;
    };
};

// Each delivery: where the fills' callbacks run, as the share of them on the
// client's own thread (the one that gave OnFrontConnected).
TEST(ReaderDelivery, ACallbackPlacesTheNextOrderOnTheThreadThatRunsIt) {
    static const struct {
        const char* delivery;
        bool onClientThread;
    } cases[] = {{"client", true}, {"reader", false}};
    constexpr int kOrders = 200;
    for (const auto& c : cases) {
        ServedFront front("order_rate=1000");
        Client client(front.address() + "?delivery=" + c.delivery);
        client.open("8001");
        std::thread::id clientThread = client.spi.calls("OnFrontConnected").at(0).thread;
        ChainingSpi chaining;
        chaining.api = client.api;
        chaining.investor = "8001";
        chaining.total = kOrders;
        client.api->RegisterSpi(&chaining);
        chaining.placeNext();
        ASSERT_TRUE(chaining.waitCount("OnRtnTrade", kOrders)) << c.delivery << ": the chain of orders stalled";
        client.api->RegisterSpi(&client.spi);
        client.barrier();
        EXPECT_EQ(chaining.overlapped, 0) << c.delivery << ": callbacks one at a time";
        int onClientThread = 0;
        for (const Call& call : chaining.calls("OnRtnTrade")) {
            EXPECT_NE(call.thread, std::this_thread::get_id());
            onClientThread += call.thread == clientThread;
        }
        if (c.onClientThread)
            EXPECT_EQ(onClientThread, kOrders) << c.delivery;
        else  // a notice that finds the client thread busy for a moment is queued for it
            EXPECT_LT(onClientThread, kOrders / 10) << c.delivery;
        // Filled in the order placed: the trades of orders 1..200 in turn.
        auto trades = chaining.records<CThostFtdcTradeField>("OnRtnTrade");
        ASSERT_EQ(trades.size(), size_t(kOrders));
        for (int i = 0; i < kOrders; ++i) EXPECT_EQ(std::string(trades[size_t(i)].OrderRef), std::to_string(i + 1));
    }
}

// Releases its client from inside the first order notice it is given.
class ReleasingSpi : public RecordingSpi {
public:
    std::atomic<CThostFtdcTraderApi*> api{nullptr};
    std::atomic<int> afterRelease{0};

    void OnRtnOrder(CThostFtdcOrderField* order) override {
        CThostFtdcTraderApi* releasing = api.exchange(nullptr);
        if (!releasing) {
            ++afterRelease;
            return;
        }
        RecordingSpi::OnRtnOrder(order);
        releasing->Release();
    }
};

TEST(ReaderDelivery, ReleaseFromACallbackOnTheReadingThreadEndsTheClient) {
    ReleasingSpi releasing;  // outlives the client's last callback
    ServedFront front("order_rate=1000");
    Client other(front.address());
    other.open("8001");
    Client client(front.address() + "?delivery=reader");
    client.open("8001");
    releasing.api = client.api;
    client.api->RegisterSpi(&releasing);
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, "1")), 0);
    client.api = nullptr;  // the spi releases it
    ASSERT_TRUE(releasing.waitCount("OnRtnOrder", 1));
    for (int i = 1; i <= 5; ++i) ASSERT_EQ(other.insert(limitOrder("m2505", '0', '0', 2690, 1, std::to_string(i))), 0);
    other.barrier();
    // The server sees the client go: its connection closes.
    for (int i = 0; i < 1000 && front.server->connectionCount() != 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(front.server->connectionCount(), 1);
    EXPECT_EQ(releasing.afterRelease, 0);
}

TEST(ReaderDelivery, ALostLinkIsReportedAndTheNextOneDeliversOnItsReaderAgain) {
    ServedFront front("reconnect_ms=500&order_rate=1000");
    Client client(front.address() + "?delivery=reader");
    client.open("8001");
    front.server->stop();
    ASSERT_TRUE(client.spi.waitCount("OnFrontDisconnected", 1));
    front.serve(front.port);
    testClock().advance(500);
    ASSERT_TRUE(client.spi.waitCount("OnFrontConnected", 2));
    client.spi.clear();
    client.open("8001");
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2702, 1, "7")), 0);
    ASSERT_TRUE(client.spi.waitCount("OnRtnTrade", 1));
    std::set<std::thread::id> threads;
    for (const Call& c : client.spi.calls()) threads.insert(c.thread);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
    EXPECT_EQ(client.spi.calls("OnRtnTrade")[0].requestId, 0);
}

}  // namespace
