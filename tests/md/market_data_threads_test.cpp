// The market-data API on the simulated market: login, subscriptions, the
// current tick at once and one whenever the market changes, in process and
// over tcp:// from the same engine.
#include "md_client.h"
#include "support/sim_harness.h"
#include "../ctp/tcp_peers.h"

#include <cfloat>
#include <fstream>

using namespace simtest;

namespace {

struct MdCall {
    explicit MdCall(std::string n, int id = 0, bool last = false, int error = 0, std::string named = "")
        : name(std::move(n)), requestId(id), isLast(last), errorId(error), instrument(std::move(named)) {}
    std::string name;
    int requestId = 0;
    bool isLast = false;
    int errorId = 0;
    std::string instrument;
    CThostFtdcDepthMarketDataField tick = {};
};

class RecordingMdSpi : public CThostFtdcMdSpi {
public:
    bool waitCount(const std::string& name, size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return countLocked(name) >= n; });
    }
    // Until a tick for which `done` holds has come.
    bool waitUntilTick(const std::function<bool(const CThostFtdcDepthMarketDataField&)>& done) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] {
            for (const MdCall& c : calls_)
                if (c.name == "OnRtnDepthMarketData" && done(c.tick)) return true;
            return false;
        });
    }
    size_t count(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        return countLocked(name);
    }
    std::vector<MdCall> calls(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<MdCall> picked;
        for (const MdCall& c : calls_)
            if (c.name == name) picked.push_back(c);
        return picked;
    }
    std::vector<CThostFtdcDepthMarketDataField> ticks(const std::string& instrument) {
        std::vector<CThostFtdcDepthMarketDataField> picked;
        for (const MdCall& c : calls("OnRtnDepthMarketData"))
            if (c.instrument == instrument) picked.push_back(c.tick);
        return picked;
    }

    void OnFrontConnected() override { record(MdCall("OnFrontConnected")); }
    void OnRspUserLogin(CThostFtdcRspUserLoginField* r, CThostFtdcRspInfoField* i, int id, bool last) override {
        record(MdCall("OnRspUserLogin", id, last, i ? i->ErrorID : -1, r ? r->TradingDay : ""));
    }
    void OnRspUserLogout(CThostFtdcUserLogoutField*, CThostFtdcRspInfoField* i, int id, bool last) override {
        record(MdCall("OnRspUserLogout", id, last, i ? i->ErrorID : -1));
    }
    void OnRspSubMarketData(CThostFtdcSpecificInstrumentField* r, CThostFtdcRspInfoField* i, int id,
                            bool last) override {
        record(MdCall("OnRspSubMarketData", id, last, i ? i->ErrorID : -1, r ? r->InstrumentID : ""));
    }
    void OnRspUnSubMarketData(CThostFtdcSpecificInstrumentField* r, CThostFtdcRspInfoField* i, int id,
                              bool last) override {
        record(MdCall("OnRspUnSubMarketData", id, last, i ? i->ErrorID : -1, r ? r->InstrumentID : ""));
    }
    void OnRtnDepthMarketData(CThostFtdcDepthMarketDataField* r) override {
        MdCall c("OnRtnDepthMarketData");
        if (r) {
            c.instrument = r->InstrumentID;
            c.tick = *r;
        }
        record(c);
    }

private:
    size_t countLocked(const std::string& name) {
        size_t n = 0;
        for (const MdCall& c : calls_) n += c.name == name;
        return n;
    }
    void record(MdCall call) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            calls_.push_back(std::move(call));
        }
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<MdCall> calls_;
};

// A market-data client on the test clock, connected (and logged in) to `address`.
struct MdSession {
    explicit MdSession(const std::string& address, bool logIn = true) {
        api = new nuvtrade::MdClient(sharedTestClock(), nuvtrade::makeFrontLink);
        api->RegisterSpi(&spi);
        std::string front = address;
        api->RegisterFront(front.data());
        api->Init();
        EXPECT_TRUE(spi.waitCount("OnFrontConnected", 1));
        if (!logIn) return;
        CThostFtdcReqUserLoginField login = {};  // market-data fronts take any user
        EXPECT_EQ(api->ReqUserLogin(&login, 1), 0);
        EXPECT_TRUE(spi.waitCount("OnRspUserLogin", 1));
    }
    ~MdSession() { api->Release(); }
    int subscribe(std::vector<std::string> ids, bool un = false) {
        std::vector<char*> pointers;
        for (std::string& id : ids) pointers.push_back(id.data());
        return un ? api->UnSubscribeMarketData(pointers.data(), int(pointers.size()))
                  : api->SubscribeMarketData(pointers.data(), int(pointers.size()));
    }
    CThostFtdcMdApi* api = nullptr;
    RecordingMdSpi spi;
};

TEST(MarketData, ASubscriptionIsAnsweredAndTheCurrentTickFollows) {
    MdSession md(testAddress());
    ASSERT_EQ(md.spi.calls("OnRspUserLogin")[0].errorId, 0);
    EXPECT_STREQ(md.api->GetTradingDay(), "20250106");
    ASSERT_EQ(md.subscribe({"m2505", "cu2501", "xx9999"}), 0);
    ASSERT_TRUE(md.spi.waitCount("OnRspSubMarketData", 3));
    ASSERT_TRUE(md.spi.waitCount("OnRtnDepthMarketData", 2));
    std::vector<std::string> answered;
    for (const MdCall& c : md.spi.calls("OnRspSubMarketData")) {
        answered.push_back(c.instrument);
        EXPECT_EQ(c.errorId, 0) << c.instrument << ": answered as fronts do, known or not";
        EXPECT_TRUE(c.isLast);
    }
    EXPECT_EQ(answered, (std::vector<std::string>{"m2505", "cu2501", "xx9999"}));
    auto m = md.spi.ticks("m2505");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_DOUBLE_EQ(m[0].LastPrice, 2700);
    EXPECT_DOUBLE_EQ(m[0].BidPrice1, 2698);
    EXPECT_EQ(m[0].BidVolume1, 50);
    EXPECT_DOUBLE_EQ(m[0].AskPrice1, 2702);
    EXPECT_DOUBLE_EQ(m[0].UpperLimitPrice, 2835);
    EXPECT_EQ(m[0].BidPrice2, DBL_MAX);
    EXPECT_EQ(md.spi.ticks("xx9999").size(), 0u) << "an unknown instrument never ticks";
}

TEST(MarketData, SubscribingBeforeTheLoginIsRefused) {
    MdSession md(testAddress(), /*logIn=*/false);
    ASSERT_EQ(md.subscribe({"m2505"}), 0);
    ASSERT_TRUE(md.spi.waitCount("OnRspSubMarketData", 1));
    EXPECT_EQ(md.spi.calls("OnRspSubMarketData")[0].errorId, 6);
    Client trader(testAddress());  // a change of the market reaches no one
    trader.open("8002");
    ASSERT_EQ(trader.insert(limitOrder("m2505", '0', '0', 2702, 1, "1")), 0);
    ASSERT_TRUE(trader.spi.waitCount("OnRtnTrade", 1));
    trader.barrier();
    EXPECT_EQ(md.spi.count("OnRtnDepthMarketData"), 0u);
}

// A trader on the same front moves the market: each request that changes an
// instrument's market sends its subscribers one tick.
void tradeAndWatch(const std::string& traderAddress, const std::string& mdAddress,
                   std::vector<CThostFtdcDepthMarketDataField>& seen) {
    MdSession md(mdAddress);
    ASSERT_EQ(md.subscribe({"m2505", "cu2501"}), 0);
    ASSERT_TRUE(md.spi.waitCount("OnRtnDepthMarketData", 2));
    Client trader(traderAddress);
    trader.open("8002");
    ASSERT_EQ(trader.insert(limitOrder("m2505", '0', '0', 2702, 3, "1")), 0);  // trades
    ASSERT_TRUE(md.spi.waitCount("OnRtnDepthMarketData", 3));
    ASSERT_EQ(trader.insert(limitOrder("m2505", '0', '0', 2695, 2, "2")), 0);  // rests
    ASSERT_TRUE(md.spi.waitCount("OnRtnDepthMarketData", 4));
    ASSERT_EQ(md.subscribe({"m2505"}, /*un=*/true), 0);
    ASSERT_TRUE(md.spi.waitCount("OnRspUnSubMarketData", 1));
    ASSERT_EQ(trader.insert(limitOrder("m2505", '0', '0', 2694, 1, "3")), 0);
    ASSERT_EQ(trader.insert(limitOrder("cu2501", '0', '0', 74900, 1, "4")), 0);
    ASSERT_TRUE(md.spi.waitCount("OnRtnDepthMarketData", 5));
    trader.barrier();
    EXPECT_EQ(md.spi.count("OnRtnDepthMarketData"), 5u) << "nothing of the unsubscribed instrument";
    for (const MdCall& c : md.spi.calls("OnRtnDepthMarketData")) seen.push_back(c.tick);
}

TEST(MarketData, EachChangeOfASubscribedMarketTicks) {
    std::vector<CThostFtdcDepthMarketDataField> seen;
    const std::string address = testAddress();
    tradeAndWatch(address, address, seen);
    ASSERT_EQ(seen.size(), 5u);
    const auto& traded = seen[2];
    EXPECT_STREQ(traded.InstrumentID, "m2505");
    EXPECT_DOUBLE_EQ(traded.LastPrice, 2702);
    EXPECT_EQ(traded.Volume, 3);
    EXPECT_DOUBLE_EQ(traded.Turnover, 2702.0 * 10 * 3);
    EXPECT_DOUBLE_EQ(traded.OpenInterest, 3);
    EXPECT_EQ(traded.AskVolume1, 47);
    const auto& rested = seen[3];
    EXPECT_DOUBLE_EQ(rested.BidPrice2, 2695);
    EXPECT_EQ(rested.BidVolume2, 2);
    EXPECT_EQ(rested.Volume, 3);
    EXPECT_STREQ(seen[4].InstrumentID, "cu2501");
    EXPECT_DOUBLE_EQ(seen[4].BidPrice1, 74980) << "the maker's bid is still best";
    EXPECT_DOUBLE_EQ(seen[4].BidPrice2, 74900);
}

TEST(MarketData, NuvfrontServesTheSameTicksOnItsMarketDataAddress) {
    std::vector<CThostFtdcDepthMarketDataField> inProcess, overTcp;
    const std::string address = testAddress();
    tradeAndWatch(address, address, inProcess);
    ServedFront front;
    // A second listening address of the same engine, as nuvfront --md-listen serves.
    simfront::FrontServer mdServer(front.engine, simfront::ServerOptions{});
    uint16_t mdPort = mdServer.start();
    tradeAndWatch(front.address(), tcpAddress(mdPort), overTcp);
    mdServer.stop();
    ASSERT_EQ(overTcp.size(), inProcess.size());
    for (size_t i = 0; i < overTcp.size(); ++i) {
        // Times differ between the two runs; the market does not.
        wire::setText(overTcp[i].UpdateTime, inProcess[i].UpdateTime);
        overTcp[i].UpdateMillisec = inProcess[i].UpdateMillisec;
        EXPECT_EQ(std::memcmp(&overTcp[i], &inProcess[i], sizeof overTcp[i]), 0) << "tick " << i;
    }
}

TEST(MarketData, ALogoutEndsTheSubscriptions) {
    const std::string address = testAddress();
    MdSession md(address);
    ASSERT_EQ(md.subscribe({"m2505"}), 0);
    ASSERT_TRUE(md.spi.waitCount("OnRtnDepthMarketData", 1));
    CThostFtdcUserLogoutField logout = {};
    ASSERT_EQ(md.api->ReqUserLogout(&logout, 2), 0);
    ASSERT_TRUE(md.spi.waitCount("OnRspUserLogout", 1));
    EXPECT_EQ(md.spi.calls("OnRspUserLogout")[0].errorId, 0);
    Client trader(address);
    trader.open("8002");
    ASSERT_EQ(trader.insert(limitOrder("m2505", '0', '0', 2702, 1, "1")), 0);
    ASSERT_TRUE(trader.spi.waitCount("OnRtnTrade", 1));
    trader.barrier();
    ASSERT_EQ(md.subscribe({"m2505"}), 0);  // refused now: the session is no longer logged in
    ASSERT_TRUE(md.spi.waitCount("OnRspSubMarketData", 2));
    EXPECT_EQ(md.spi.calls("OnRspSubMarketData")[1].errorId, 6);
    EXPECT_EQ(md.spi.count("OnRtnDepthMarketData"), 1u) << "no tick after the logout";
}

TEST(MarketData, RecordedTicksReachTheSubscribersAsTheyArePlayed) {
    std::string file = freshFolder() + "market.csv";
    std::ofstream(file) << "time,instrument,last,volume,bid1,bid_volume1,ask1,ask_volume1\n"
                        << "09:30:00,m2505,2700,0,2698,5,2700,5\n"
                        << "09:30:01,m2505,2696,4,2694,6,2696,7\n";
    MdSession md(testAddress("market=" + file));
    ASSERT_EQ(md.subscribe({"m2505"}), 0);
    ASSERT_TRUE(md.spi.waitCount("OnRtnDepthMarketData", 1));
    testClock().advance(1000);
    ASSERT_TRUE(md.spi.waitUntilTick([](const CThostFtdcDepthMarketDataField& t) { return t.LastPrice == 2696; }));
    auto last = md.spi.ticks("m2505").back();
    EXPECT_DOUBLE_EQ(last.BidPrice1, 2694);
    EXPECT_EQ(last.BidVolume1, 6);
    EXPECT_DOUBLE_EQ(last.AskPrice1, 2696);
    EXPECT_EQ(last.AskVolume1, 7);
    EXPECT_EQ(last.BidPrice2, DBL_MAX) << "the recorded levels replace the maker's quotes";
}

}  // namespace
