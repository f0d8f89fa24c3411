// A front that lists thousands of instruments makes a market's book and the
// maker's quote orders only when the market first trades. A market first
// traded after thousands were loaded answers as if the maker had quoted it
// since the front started: its depth before any order, the maker's priority
// at its own price, its quotes coming back once taken.
#include "support/sim_harness.h"

#include <cfloat>
#include <fstream>

using namespace simtest;

namespace {

// Thousands of DCE soybean meal contracts after the bundled instruments
// (the bundled accounts hold positions in those): reference 2700, tick 1,
// 10 a lot, limits 2511 to 2889; the maker quotes 2698 and 2702, 50 lots.
constexpr int kListed = 5000;
const std::string kTraded = "m" + std::to_string(100000 + kListed - 1);  // the last one listed

std::string listedInstrumentsFile() {
    std::string csv = simfront::kBundledInstrumentsCsv;
    if (!csv.empty() && csv.back() != '\n') csv += '\n';
    for (int i = 0; i < kListed; ++i) {
        std::string id = std::to_string(100000 + i);
        csv += "DCE,m" + id + ",\xe8\xb1\x86\xe7\xb2\x95" + id +  // 豆粕 in UTF-8
               ",m,1,1,10,0.1,0.1,2700,0.07,5e-05,0,2025,5,20240101,20240115,20250515,20250516,20250520\n";
    }
    std::string path = freshFolder() + "instruments.csv";
    std::ofstream(path, std::ios::binary) << csv;
    return path;
}

struct Order {
    const char* investor;  // "8002" or "8003"
    char direction;
    double price;
    int volume;
    double touchAt = 0;  // a touch order's stop price; 0 for a plain limit order
};

struct Level {
    double price;  // DBL_MAX for an empty level
    int volume;
};

CThostFtdcDepthMarketDataField depthOf(Client& client, const std::string& instrument) {
    CThostFtdcQryDepthMarketDataField q = {};
    put(q.InstrumentID, instrument);
    client.spi.clear();
    int id = client.nextQueryId();
    EXPECT_EQ(client.api->ReqQryDepthMarketData(&q, id), 0);
    client.waitAnswer("OnRspQryDepthMarketData", id);
    auto found = client.spi.records<CThostFtdcDepthMarketDataField>("OnRspQryDepthMarketData");
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? CThostFtdcDepthMarketDataField{} : found[0];
}

TEST(UntradedMarkets, AMarketFirstTradedAfterThousandsWereLoadedAnswersAsIfQuotedAllDay) {
    static const struct {
        const char* what;
        std::vector<Order> orders;
        size_t trades8002, trades8003;
        double lastPrice;
        Level bids[2], asks[2];
    } cases[] = {
        {"no order yet: the maker's quotes", {}, 0, 0, 2700, {{2698, 50}, {DBL_MAX, 0}}, {{2702, 50}, {DBL_MAX, 0}}},
        {"a touch order waiting reaches no book",
         {{"8002", '0', 2712, 1, 2710}},
         0,
         0,
         2700,
         {{2698, 50}, {DBL_MAX, 0}},
         {{2702, 50}, {DBL_MAX, 0}}},
        {"the first order takes part of the maker's offer",
         {{"8003", '0', 2702, 3}},
         0,
         1,
         2702,
         {{2698, 50}, {DBL_MAX, 0}},
         {{2702, 47}, {DBL_MAX, 0}}},
        {"the first order rests at the maker's price, behind the maker",
         {{"8002", '1', 2702, 1}, {"8003", '0', 2702, 1}},
         0,
         1,
         2702,
         {{2698, 50}, {DBL_MAX, 0}},
         {{2702, 50}, {DBL_MAX, 0}}},
        {"the first order rests inside the maker's quotes",
         {{"8002", '0', 2699, 2}},
         0,
         0,
         2700,
         {{2699, 2}, {2698, 50}},
         {{2702, 50}, {DBL_MAX, 0}}},
        {"the first order takes the whole offer: it comes back at its price",
         {{"8002", '0', 2702, 50}},
         1,
         0,
         2702,
         {{2698, 50}, {DBL_MAX, 0}},
         {{2702, 50}, {DBL_MAX, 0}}},
        {"the first order takes the whole bid and rests there: the bid comes back a tick under it",
         {{"8002", '1', 2698, 60}},
         1,
         0,
         2698,
         {{2697, 50}, {DBL_MAX, 0}},
         {{2698, 10}, {2702, 50}}},
    };
    const std::string instruments = listedInstrumentsFile();
    int front = 0;
    for (const auto& c : cases) {
        // A front of its own for each case.
        const std::string address =
            "sim://?name=" + testName() + "_" + std::to_string(++front) + "&order_rate=100&instruments=" + instruments;
        Client a(address), b(address);
        a.open("8002");
        b.open("8003");
        int ref = 0;
        for (const Order& o : c.orders) {
            Client& client = std::string(o.investor) == "8002" ? a : b;
            auto order = limitOrder(kTraded, o.direction, '0', o.price, o.volume, std::to_string(++ref));
            if (o.touchAt > 0) {
                order.ContingentCondition = THOST_FTDC_CC_Touch;
                order.StopPrice = o.touchAt;
            }
            ASSERT_EQ(client.insert(order), 0) << c.what;
            client.barrier();
        }
        a.barrier();
        b.barrier();
        EXPECT_EQ(a.spi.count("OnRtnTrade"), c.trades8002) << c.what;
        EXPECT_EQ(b.spi.count("OnRtnTrade"), c.trades8003) << c.what;
        EXPECT_EQ(a.spi.count("OnErrRtnOrderInsert") + b.spi.count("OnErrRtnOrderInsert"), 0u) << c.what;
        auto d = depthOf(a, kTraded);
        EXPECT_STREQ(d.InstrumentID, kTraded.c_str()) << c.what;
        EXPECT_DOUBLE_EQ(d.LastPrice, c.lastPrice) << c.what;
        EXPECT_DOUBLE_EQ(d.UpperLimitPrice, 2889) << c.what;
        EXPECT_DOUBLE_EQ(d.LowerLimitPrice, 2511) << c.what;
        const std::pair<double, int> bids[] = {{d.BidPrice1, d.BidVolume1}, {d.BidPrice2, d.BidVolume2}};
        const std::pair<double, int> asks[] = {{d.AskPrice1, d.AskVolume1}, {d.AskPrice2, d.AskVolume2}};
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(bids[i].first, c.bids[i].price) << c.what << ", bid " << i + 1;
            EXPECT_EQ(bids[i].second, c.bids[i].volume) << c.what << ", bid " << i + 1;
            EXPECT_EQ(asks[i].first, c.asks[i].price) << c.what << ", ask " << i + 1;
            EXPECT_EQ(asks[i].second, c.asks[i].volume) << c.what << ", ask " << i + 1;
        }
        // The market's neighbours in the list stay as they were.
        auto neighbour = depthOf(a, "m" + std::to_string(100000 + kListed - 2));
        EXPECT_EQ(neighbour.BidPrice1, 2698) << c.what;
        EXPECT_EQ(neighbour.AskVolume1, 50) << c.what;
        EXPECT_EQ(neighbour.Volume, 0) << c.what;
    }
}

// The depth of every instrument at once: untraded markets show the maker's
// quotes, the traded one its book, and no market is made for the asking.
TEST(UntradedMarkets, TheDepthOfEveryInstrumentShowsEachMarketsOwnLevels) {
    const std::string address = testAddress("order_rate=100&instruments=" + listedInstrumentsFile());
    Client client(address);
    client.open("8002");
    ASSERT_EQ(client.insert(limitOrder(kTraded, '0', '0', 2699, 2, "1")), 0);
    client.barrier();
    CThostFtdcQryDepthMarketDataField q = {};
    put(q.ExchangeID, "DCE");
    client.spi.clear();
    int id = client.nextQueryId();
    ASSERT_EQ(client.api->ReqQryDepthMarketData(&q, id), 0);
    client.waitAnswer("OnRspQryDepthMarketData", id);
    size_t listed = 0;
    for (const auto& d : client.spi.records<CThostFtdcDepthMarketDataField>("OnRspQryDepthMarketData")) {
        std::string instrument = d.InstrumentID;
        if (instrument.size() != 7 || instrument[0] != 'm' || instrument[1] != '1') continue;
        ++listed;
        bool traded = instrument == kTraded;
        ASSERT_EQ(d.BidPrice1, traded ? 2699 : 2698) << instrument;
        ASSERT_EQ(d.BidVolume1, traded ? 2 : 50) << instrument;
        ASSERT_EQ(d.BidPrice2, traded ? 2698 : DBL_MAX) << instrument;
        ASSERT_EQ(d.AskPrice1, 2702) << instrument;
        ASSERT_EQ(d.AskVolume1, 50) << instrument;
    }
    EXPECT_EQ(listed, size_t(kListed));
}

}  // namespace
