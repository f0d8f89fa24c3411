// Eight host threads placing, cancelling and querying while the front's
// thread stores instruments and delivers order and trade notices. Every
// request gets its own number and reaches the front, and every notice reaches
// the host as its one, exact report.
//
// NUVTRADE_STRESS_OPS sets the number of host operations (default 10^6, or
// 100,000 under TSan, which runs it far slower); the front delivers one
// instrument, one order and one trade notice for every ten of them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "nuvtrade/NUVTradeAdapterDN.h"
#include "orders/command_lines.h"
#include "support/copper_contract.h"
#include "support/records.h"
#include "support/scripted_front.h"

using namespace testsupport;

namespace {

#if defined(__SANITIZE_THREAD__)
constexpr long kDefaultOps = 100000;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr long kDefaultOps = 100000;
#else
constexpr long kDefaultOps = 1000000;
#endif
#else
constexpr long kDefaultOps = 1000000;
#endif

long operationCount() {
    const char* text = std::getenv("NUVTRADE_STRESS_OPS");
    const long ops = text != nullptr ? std::atol(text) : kDefaultOps;
    return ops > 0 ? ops : kDefaultOps;
}

// Counts what the host receives and compares each report with the one its
// notice must give; keeps nothing, so millions of calls cost no memory.
class CountingHost : public NUVTradeInterface::CommunicationServer {
public:
    void SendString(const std::string& message) override {
        if (message == kExampleOrderReport)
            orderReports.fetch_add(1);
        else if (message == kExampleTradeReport)
            tradeReports.fetch_add(1);
        else
            other.fetch_add(1);
    }
    void onUpperEvent(int code, const std::string&) override {
        if (code == NUVTRADE_EVENT_INSTRUMENT) instrumentEvents.fetch_add(1);
    }
    void writeLog(int, const std::string&) override {}

    std::atomic<long> orderReports{0}, tradeReports{0}, other{0}, instrumentEvents{0};
};

// Instrument n of the front's download: DCE, a code of its own for each n.
CThostFtdcInstrumentField newInstrument(long n) {
    CThostFtdcInstrumentField r{};
    const long product = n / 24;
    std::snprintf(r.InstrumentID, sizeof r.InstrumentID, "%c%c%c%c%02ld%02ld",
                  'a' + static_cast<int>(product / 17576 % 26), 'a' + static_cast<int>(product / 676 % 26),
                  'a' + static_cast<int>(product / 26 % 26), 'a' + static_cast<int>(product % 26), 14 + n % 24 / 12,
                  1 + n % 12);
    std::snprintf(r.ExchangeID, sizeof r.ExchangeID, "DCE");
    return r;
}

struct HostCounts {
    std::atomic<long> placed{0}, cancelled{0}, queries{0}, refused{0};
};

// Operation i of a host thread: place, cancel, position query, account query.
void hostOperation(NUVTradeInterface::NUVTradeAdapterDN& adapter, int thread, long i, HostCounts& counts) {
    const std::string ref = "G" + std::to_string(thread * 10000000L + i);
    int32_t orderID = 0;
    int result = 0;
    switch (i % 4) {
    case 0:
        result = adapter.placeOrder(newOrder(ref.c_str()), orderID);
        counts.placed.fetch_add(1);
        break;
    case 1:
        result = adapter.cancelOrder(cancelCommand(ref.c_str()));
        counts.cancelled.fetch_add(1);
        break;
    case 2:
        result = adapter.reqMiscellaneous(NUVTRADE_REQUEST_POSITIONS, i % 8 == 2 ? "SQ-cu1405" : "DS-aaaa1401");
        counts.queries.fetch_add(1);
        break;
    default:
        result = adapter.reqMiscellaneous(NUVTRADE_REQUEST_ACCOUNT, "");
        counts.queries.fetch_add(1);
        break;
    }
    if (result != 0) counts.refused.fetch_add(1);
}

TEST(StressThreads, HostThreadsAndTheFrontsThreadLoseNothing) {
    constexpr int kThreads = 8;
    const long ops = operationCount();
    const long notices = ops / 10;
    auto host = std::make_shared<CountingHost>();
    auto adapter = std::make_unique<NUVTradeInterface::NUVTradeAdapterDN>(500);
    ScriptedFront* front = ScriptedFront::last();
    front->keepRecords(false);
    adapter->init(host, "sim://", "9999", "8001", "secret-pw");
    adapter->start();
    front->connect();
    mapCopperContract();
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,secret-pw"));
    front->deliver([](CThostFtdcTraderSpi& spi) {
        CThostFtdcRspUserLoginField answer{};
        CThostFtdcRspInfoField info{};
        spi.OnRspUserLogin(&answer, &info, 1, true);
    });
    front->waitIdle();

    for (long n = 0; n < notices; ++n) {
        front->deliver([n](CThostFtdcTraderSpi& spi) {
            CThostFtdcInstrumentField instrument = newInstrument(n);
            spi.OnRspQryInstrument(&instrument, nullptr, 2, false);
            CThostFtdcOrderField order = exampleOrder();
            spi.OnRtnOrder(&order);
            CThostFtdcTradeField trade = exampleTrade();
            spi.OnRtnTrade(&trade);
        });
    }
    HostCounts counts;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (long i = t; i < ops; i += kThreads) hostOperation(*adapter, t, i / kThreads, counts);
        });
    }
    for (std::thread& t : threads) t.join();
    front->waitIdle();

    EXPECT_EQ(0, counts.refused.load());
    EXPECT_EQ(ops, counts.placed + counts.cancelled + counts.queries);
    EXPECT_EQ(counts.placed.load(), front->requestCount("ReqOrderInsert"));
    EXPECT_EQ(counts.cancelled.load(), front->requestCount("ReqOrderAction"));
    EXPECT_EQ(counts.queries.load(),
              front->requestCount("ReqQryInvestorPosition") + front->requestCount("ReqQryTradingAccount"));
    const std::vector<int> numbers = front->requestIDs();
    EXPECT_EQ(numbers.size(), std::set<int>(numbers.begin(), numbers.end()).size());
    EXPECT_EQ(static_cast<std::size_t>(ops + 3), numbers.size());  // with the login and its two settlement steps
    EXPECT_EQ(notices, host->orderReports.load());
    EXPECT_EQ(notices, host->tradeReports.load());
    EXPECT_EQ(0, host->other.load());
    EXPECT_EQ(notices, host->instrumentEvents.load());

    adapter->stop();
    adapter.reset();
    ScriptedFront::forgetAll();
}

}  // namespace
