// A market moved by recorded ticks: the file's rows, their levels in place of
// the market maker, resting orders filled when the market reaches them, at
// the recording's speed or faster.
#include "simfront/recorded_ticks.h"
#include "support/sim_harness.h"

#include <cfloat>
#include <fstream>

using namespace simtest;

namespace {

const char* const kHeader = "time,instrument,last,volume,bid1,bid_volume1,ask1,ask_volume1\n";

TEST(RecordedTicks, ReadsTheLevelsTheRowsGive) {
    // The comment line before the header must be skipped, and the columns go beyond the required
    // first level to a second one.
    auto ticks = simfront::parseRecordedTicks(
        "# a comment\n"
        "time,instrument,last,volume,bid1,bid_volume1,ask1,ask_volume1,bid2,bid_volume2,ask2,ask_volume2\n"
        "09:30:00,m2505,2700,10,2699,5,2701,6,2698,7,2702,0\n"
        "09:30:01.250,cu2501,75010,3,75000,1,75020,2,74990,3,75030,4\n");
    ASSERT_EQ(ticks.size(), 2u);
    // Times are milliseconds since midnight: 09:30:00 is 34200000, and the second row, with its
    // fraction, is 34201250.
    EXPECT_EQ(ticks[0].timeMs, (9 * 3600 + 30 * 60) * 1000);
    EXPECT_EQ(ticks[1].timeMs, (9 * 3600 + 30 * 60 + 1) * 1000 + 250);
    EXPECT_EQ(ticks[0].instrument, "m2505");
    EXPECT_DOUBLE_EQ(ticks[0].last, 2700);
    EXPECT_EQ(ticks[0].volume, 10);
    // Levels count from zero in the arrays, so bid[1] holds the column bid2.
    EXPECT_DOUBLE_EQ(ticks[0].bid[1], 2698);
    EXPECT_EQ(ticks[0].bidVolume[1], 7);
    // A volume of zero is a valid level; only a negative one is refused, as the next test shows.
    EXPECT_EQ(ticks[0].askVolume[1], 0);
    EXPECT_DOUBLE_EQ(ticks[1].ask[1], 75030);
    EXPECT_EQ(ticks[1].bidVolume[2], 0) << "levels the file does not have are empty";
}

TEST(RecordedTicks, ARowThatDoesNotReadNamesItsLine) {
    static const struct {
        const char* what;
        const char* rows;
        const char* message;
    } cases[] = {
        {"a time that is no time", "9:30:00,m2505,2700,1,2699,1,2701,1\n", "line 2: time '9:30:00'"},
        {"an hour past the day", "25:00:00,m2505,2700,1,2699,1,2701,1\n", "line 2: time '25:00:00' is not"},
        {"a time going back", "09:30:01,m2505,2700,1,2699,1,2701,1\n09:30:00,m2505,2700,1,2699,1,2701,1\n",
         "line 3: time goes back"},
        {"a price that is no number", "09:30:00,m2505,abc,1,2699,1,2701,1\n", "line 2: last is not a number"},
        {"a negative level", "09:30:00,m2505,2700,1,2699,-1,2701,1\n", "line 2: a level's volume is negative"},
    };
    for (const auto& c : cases) {
        // The catch is needed to look at the message, which EXPECT_THROW would not show.
        // ADD_FAILURE does not throw, so the remaining cases still run.
        try {
            simfront::parseRecordedTicks(std::string(kHeader) + c.rows);
            ADD_FAILURE() << c.what << ": read without an error";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.what << ": " << error.what();
        }
    }
    EXPECT_THROW(simfront::parseRecordedTicks("time,instrument,last,volume\n09:30:00,m2505,2700,1\n"),
                 std::runtime_error)
        << "the first level is required";
}

// Writes the rows under the header to a file of the test's own; returns its path.
std::string marketFile(const std::string& rows) {
    std::string path = freshFolder() + "market.csv";
    // The temporary stream closes at the end of this statement, so the rows are on disk before a
    // front is given the path.
    std::ofstream(path) << kHeader << rows;
    return path;
}

// The market falls a tick a second, 2700 to 2690 at the ask, 1 lot at 2690 then 3.
const std::string kFallingMarket =
    "09:30:00,m2505,2700,0,2698,5,2700,5\n"
    "09:30:01,m2505,2698,4,2694,5,2696,5\n"
    "09:30:02,m2505,2692,9,2688,5,2690,1\n"
    "09:30:03,m2505,2690,12,2686,5,2690,3\n";

std::vector<CThostFtdcTradeField> tradesOf(Client& client) {
    return client.spi.records<CThostFtdcTradeField>("OnRtnTrade");
}

// The order takes what each tick offers at its price: nothing at 2700 or 2696, 1 of its 3 lots
// from the third tick, then the last 2 from the fourth.
TEST(RecordedMarket, ARestingBuyFillsWhenTheRecordedAskReachesIt) {
    Client client(testAddress("market=" + marketFile(kFallingMarket)));
    client.open("8002");
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 3, "1")), 0);
    client.barrier();
    EXPECT_EQ(client.spi.count("OnRtnTrade"), 0u) << "the first tick's ask is 2700";
    testClock().advance(1000);  // the ask falls to 2696
    testClock().advance(1000);  // 1 lot offered at 2690
    // Waiting here keeps the two fills apart: the first is seen before the clock brings the next
    // tick.
    ASSERT_TRUE(client.spi.waitCount("OnRtnTrade", 1));
    testClock().advance(1000);  // 3 more lots at 2690: the order's last 2
    ASSERT_TRUE(client.spi.waitCount("OnRtnTrade", 2));
    auto trades = tradesOf(client);
    ASSERT_EQ(trades.size(), 2u);
    EXPECT_DOUBLE_EQ(trades[0].Price, 2690);
    EXPECT_EQ(trades[0].Volume, 1);
    EXPECT_EQ(trades[1].Volume, 2);
    client.barrier();
    auto last = client.spi.last<CThostFtdcOrderField>("OnRtnOrder");
    EXPECT_EQ(last.OrderStatus, THOST_FTDC_OST_AllTraded);

    // What is left of the recorded level is the market's offer until the next tick.
    CThostFtdcQryDepthMarketDataField q = {};
    put(q.InstrumentID, "m2505");
    int id = client.nextQueryId();
    ASSERT_EQ(client.api->ReqQryDepthMarketData(&q, id), 0);
    client.waitAnswer("OnRspQryDepthMarketData", id);
    auto depth = client.spi.last<CThostFtdcDepthMarketDataField>("OnRspQryDepthMarketData");
    EXPECT_DOUBLE_EQ(depth.LastPrice, 2690) << "the recorded last price";
    EXPECT_DOUBLE_EQ(depth.AskPrice1, 2690);
    // The fourth tick offers 3 lots and the order took 2, so 1 is left.
    EXPECT_EQ(depth.AskVolume1, 1);
    EXPECT_DOUBLE_EQ(depth.BidPrice1, 2686);
    EXPECT_EQ(depth.BidVolume1, 5);
    // DBL_MAX is how the API marks a price that does not exist.
    EXPECT_EQ(depth.BidPrice2, DBL_MAX) << "no maker's quote beside the recorded levels";
}

// The second row comes 1000 ms after the first, so it is due after 1000 divided by the speed. At
// speed 10 the order must still rest at 99 ms and fill at 100.
TEST(RecordedMarket, PlaysFasterAtAHigherSpeed) {
    static const struct {
        int speed;
        int64_t toSecondTickMs;  // how far the clock moves before the ask reaches 2696
    } cases[] = {{1, 1000}, {10, 100}, {1000, 1}};
    for (const auto& c : cases) {
        Client client(testAddress("market=" + marketFile(kFallingMarket) + "&market_speed=" + std::to_string(c.speed) +
                                  "&name=speed" + std::to_string(c.speed)));
        client.open("8002");
        ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2696, 1, "1")), 0);
        client.barrier();
        // At speed 1000 the tick is due after a single millisecond, which leaves no earlier moment
        // to check.
        if (c.toSecondTickMs > 1) {
            testClock().advance(c.toSecondTickMs - 1);
            client.barrier();
            EXPECT_EQ(client.spi.count("OnRtnTrade"), 0u) << "speed " << c.speed << ": not due yet";
        }
        testClock().advance(1);
        ASSERT_TRUE(client.spi.waitCount("OnRtnTrade", 1)) << "speed " << c.speed;
        EXPECT_DOUBLE_EQ(tradesOf(client)[0].Price, 2696) << "speed " << c.speed;
    }
}

// The trigger watches the last price, not the bid: 2698 is above the stop of 2694, and 2692 is at
// or below it. Once triggered, the order sells at the bid of 2688, better than its limit of 2680.
TEST(RecordedMarket, ATouchOrderFiresAtTheRecordedLastPrice) {
    Client client(testAddress("market=" + marketFile(kFallingMarket)));
    client.open("8002");
    auto stop = limitOrder("m2505", '1', '0', 2680, 1, "1");  // sell when the last price falls to 2694
    stop.ContingentCondition = THOST_FTDC_CC_Touch;
    stop.StopPrice = 2694;
    ASSERT_EQ(client.insert(stop), 0);
    client.barrier();
    testClock().advance(1000);  // last 2698
    // The barrier comes before the count so that a trade wrongly made by this tick would have
    // arrived and be seen.
    client.barrier();
    EXPECT_EQ(client.spi.count("OnRtnTrade"), 0u);
    testClock().advance(1000);  // last 2692: triggered, sells into the recorded bid
    ASSERT_TRUE(client.spi.waitCount("OnRtnTrade", 1));
    EXPECT_DOUBLE_EQ(tradesOf(client)[0].Price, 2688);
}

TEST(RecordedMarket, AFileThatDoesNotReadRefusesTheFront) {
    const std::string address = testAddress("market=" + marketFile("09:30:00,m2505,x,0,2698,5,2700,5\n"));
    // The client must not wait for a connection here, since none comes: the last price 'x' stops
    // the file from being read, and the refusal reaches the client as a disconnect.
    Client client(address, "", THOST_TERT_RESTART, /*waitConnected=*/false);
    ASSERT_TRUE(client.spi.waitCount("OnFrontDisconnected", 1)) << "the front cannot be made";
    EXPECT_EQ(client.spi.count("OnFrontConnected"), 0u);
}

}  // namespace
