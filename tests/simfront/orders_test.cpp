// Order checks, the order life cycle, fills, market and touch orders.
#include "support/sim_harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

using namespace simtest;

namespace {

// Rows of the refusal table below keep c_str() pointers into this string, so it has to live as
// long as that static table does, which a namespace-scope constant guarantees.
const std::string kBadField = "CTP:\xb1\xa8\xb5\xa5\xd7\xd6\xb6\xce\xd3\xd0\xce\xf3";  // CTP:报单字段有误

// Exchange-style ids are compared as text by clients, so the padding is part of the value: "
// 17" passes (ten blanks, two digits), while "17" fails on its length.
bool rightAlignedNumber(const char* text) {
    // Twelve characters: blanks, then at least one digit and digits only.
    const std::string s(text);
    // Index of the first character that is not a blank: 10 for ten blanks and "17", npos for an
    // empty or all-blank text.
    const size_t digits = s.find_first_not_of(' ');
    // At least one leading blank is required, so twelve digits in a row fail. The npos test is
    // needed on its own: npos is greater than 0, and a search starting there finds nothing, so
    // twelve blanks would otherwise pass as a number.
    return s.size() == 12 && digits > 0 && digits != std::string::npos &&
           s.find_first_not_of("0123456789", digits) == std::string::npos;
}

// Picks one order's notices out of everything the client has received, in the sequence records()
// gives them. The tests index the result by stage: [0] is the record as first made, [1] the next
// state, and so on.
std::vector<CThostFtdcOrderField> ordersWithRef(Client& client, const std::string& ref) {
    std::vector<CThostFtdcOrderField> picked;
    // The whole ref must match, up to the array's NUL, so asking for "1" does not pick up the
    // notices of "10".
    for (const auto& o : client.spi.records<CThostFtdcOrderField>("OnRtnOrder"))
        if (ref == o.OrderRef) picked.push_back(o);
    return picked;
}

// Each row is sent as one order and must be refused twice over, by the answer to the request and
// by the error notice, with the same id and text in both and no order notice at all.
TEST(OrderChecks, EachRefusalCarriesTheFrontsErrorAndText) {
    static const struct {
        const char* what;
        const char* instrument;
        // CTP's one-character codes: direction '0' buys and '1' sells; offset '0' opens, '1'
        // closes, '3' closes today's lots and '4' yesterday's; price type '1' is any price and '2'
        // a limit. The last row's direction '7' is neither side.
        char direction, offset, priceType;
        double price;
        int volume;
        int errorId;
        const char* text;
        // The defaults let a row that is not a conditional order stop at its text; only the stop
        // price row gives these last two fields.
        char condition = THOST_FTDC_CC_Immediately;
        double stopPrice = 0;
    } cases[] = {
        {"unknown instrument", "xx9999", '0', '0', '2', 100, 1, 16, "CTP:\xd5\xd2\xb2\xbb\xb5\xbd\xba\xcf\xd4\xbc"},
        {"close over DCE position", "m2505", '0', '1', '2', 2700, 6, 30,
         "CTP:\xc6\xbd\xb2\xd6\xc1\xbf\xb3\xac\xb9\xfd\xb3\xd6\xb2\xd6\xc1\xbf"},
        {"close today over SHFE position", "cu2501", '1', '3', '2', 75000, 1, 50,
         "CTP:\xc6\xbd\xbd\xf1\xb2\xd6\xce\xbb\xb2\xbb\xd7\xe3"},
        {"close yesterday over SHFE position", "cu2501", '1', '4', '2', 75000, 4, 51,
         "CTP:\xc6\xbd\xd7\xf2\xb2\xd6\xce\xbb\xb2\xbb\xd7\xe3"},
        {"SHFE close takes yesterday's lots", "cu2501", '1', '1', '2', 75000, 4, 51,
         "CTP:\xc6\xbd\xd7\xf2\xb2\xd6\xce\xbb\xb2\xbb\xd7\xe3"},
        {"price off the tick", "m2505", '0', '0', '2', 2700.5, 1, 15, kBadField.c_str()},
        {"stop price off the tick", "m2505", '0', '0', THOST_FTDC_OPT_BestPrice, 0, 1, 15, kBadField.c_str(),
         THOST_FTDC_CC_Touch, 2710.5},
        {"price over the upper limit", "m2505", '0', '0', '2', 2836, 1, 15, kBadField.c_str()},
        {"price under the lower limit", "m2505", '1', '0', '2', 2564, 1, 15, kBadField.c_str()},
        {"no volume", "m2505", '0', '0', '2', 2700, 0, 15, kBadField.c_str()},
        {"volume over the maximum", "m2505", '0', '0', '2', 2700, 1001, 15, kBadField.c_str()},
        {"market order on SHFE", "cu2501", '0', '0', '1', 0, 1, 15, kBadField.c_str()},
        {"unknown direction", "m2505", '7', '0', '2', 2700, 1, 15, kBadField.c_str()},
    };
    Client client(testAddress("order_rate=100"));
    client.open("8001");
    // Refs rise through the rows because a ref that does not rise is itself refused, with error
    // 22, which would hide the error the row is about.
    int ref = 0;
    for (const auto& c : cases) {
        // Forgets the previous row's callbacks, so the counts and the [0] entries below belong to
        // this row alone.
        client.spi.clear();
        auto order = limitOrder(c.instrument, c.direction, c.offset, c.price, c.volume, std::to_string(++ref));
        order.OrderPriceType = c.priceType;
        order.ContingentCondition = c.condition;
        order.StopPrice = c.stopPrice;
        ASSERT_EQ(client.insert(order), 0) << c.what;
        // Only the error notice is waited for. The answer is then read without a wait of its own,
        // which relies on the front sending it before the notice.
        ASSERT_TRUE(client.spi.waitCount("OnErrRtnOrderInsert", 1)) << c.what;
        auto rsp = client.spi.calls("OnRspOrderInsert");
        auto err = client.spi.calls("OnErrRtnOrderInsert");
        ASSERT_EQ(rsp.size(), 1u) << c.what;
        EXPECT_EQ(rsp[0].requestId, client.requestId) << c.what;
        // Both callbacks must hand back the order as an input order field with its own ref, so
        // that a client can tell from either one which order was refused.
        for (const Call* call : {&rsp[0], &err[0]}) {
            EXPECT_EQ(call->info.ErrorID, c.errorId) << c.what;
            EXPECT_EQ(std::string(call->info.ErrorMsg), c.text) << c.what;
            EXPECT_STREQ(std::get<CThostFtdcInputOrderField>(call->body).OrderRef, std::to_string(ref).c_str());
        }
        EXPECT_EQ(client.spi.count("OnRtnOrder"), 0u) << c.what;
    }
}

// Ref 10 is taken first. Then "10" is a repeat, "9" is lower as a number although higher as text,
// and " 10" is the same number behind a blank; all three must get error 22.
TEST(OrderChecks, OrderRefsMustRiseWithinASession) {
    Client client(testAddress());
    client.open("8001");
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, "10")), 0);
    client.barrier();
    for (const char* ref : {"10", "9", " 10"}) {
        client.spi.clear();
        ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, ref)), 0);
        ASSERT_TRUE(client.spi.waitCount("OnRspOrderInsert", 1)) << ref;
        EXPECT_EQ(client.spi.calls("OnRspOrderInsert")[0].info.ErrorID, 22) << ref;
        EXPECT_EQ(
            std::string(client.spi.calls("OnRspOrderInsert")[0].info.ErrorMsg),
            "CTP:\xb1\xa8\xb5\xa5\xb4\xed\xce\xf3\xa3\xba\xb2\xbb\xd4\xca\xd0\xed\xd6\xd8\xb8\xb4\xb1\xa8\xb5\xa5");
    }
    // Clears the last refusal, so that the two order notices awaited below are counted from zero.
    client.spi.clear();
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, "11")), 0);
    // Two notices are what an accepted order brings, so 11 went through: the refusals in between
    // did not end the session's numbering.
    ASSERT_TRUE(client.spi.waitCount("OnRtnOrder", 2));
}

// The margin needed is about seven times the funds, so the outcome does not hang on a fee or on
// rounding.
TEST(OrderChecks, InsufficientFundsGetErrorThirtyOne) {
    Client client(testAddress());
    client.open("8003");  // 20,000 of funds; one IF lot needs 140,400 of margin
    ASSERT_EQ(client.insert(limitOrder("IF2503", '0', '0', 3900, 1, "1")), 0);
    ASSERT_TRUE(client.spi.waitCount("OnErrRtnOrderInsert", 1));
    EXPECT_EQ(client.spi.calls("OnRspOrderInsert")[0].info.ErrorID, 31);
    EXPECT_EQ(std::string(client.spi.calls("OnRspOrderInsert")[0].info.ErrorMsg),
              "CTP:\xd7\xca\xbd\xf0\xb2\xbb\xd7\xe3");
}

TEST(OrderChecks, OrdersBeforeLoginGetNotLoggedInOnlyAsAnAnswer) {
    Client client(testAddress());
    // open() is left out on purpose, as the order must go out without a login; the investor is
    // therefore set by hand.
    client.investor = "8001";
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2700, 1, "1")), 0);
    ASSERT_TRUE(client.spi.waitCount("OnRspOrderInsert", 1));
    EXPECT_EQ(client.spi.calls("OnRspOrderInsert")[0].info.ErrorID, 6);
    EXPECT_EQ(std::string(client.spi.calls("OnRspOrderInsert")[0].info.ErrorMsg),
              "CTP:\xbb\xb9\xc3\xbb\xd3\xd0\xb5\xc7\xc2\xbc");
    // Refusals after login come as an answer and a notice; here the answer must be the only one.
    EXPECT_EQ(client.spi.count("OnErrRtnOrderInsert"), 0u);
}

TEST(OrderLifeCycle, AnAcceptedOrderIsUnknownThenQueuedWithItsSystemId) {
    Client client(testAddress());
    client.open("8001");
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2700, 1, "123")), 0);
    ASSERT_TRUE(client.spi.waitCount("OnRtnOrder", 2));
    // waitCount is satisfied by the second notice; the barrier gives a surplus third one the
    // chance to show up before the exact count is checked.
    client.barrier();
    auto notices = client.spi.records<CThostFtdcOrderField>("OnRtnOrder");
    ASSERT_EQ(notices.size(), 2u);
    // The first notice, 'a' (unknown), comes before the order has a system id. The second, '3'
    // (queued), is the first to carry one, so a client cannot rely on OrderSysID from the start.
    EXPECT_EQ(notices[0].OrderStatus, 'a');
    EXPECT_STREQ(notices[0].OrderSysID, "");
    EXPECT_EQ(notices[1].OrderStatus, '3');
    EXPECT_EQ(notices[1].OrderSubmitStatus, '3');
    EXPECT_TRUE(rightAlignedNumber(notices[1].OrderSysID)) << "'" << notices[1].OrderSysID << "'";
    EXPECT_STREQ(notices[1].OrderRef, "123");
    EXPECT_STREQ(notices[1].ExchangeID, "DCE");
    EXPECT_STREQ(notices[1].InsertDate, "20250106");
    EXPECT_STREQ(notices[1].TradingDay, "20250106");
    EXPECT_EQ(notices[1].VolumeTotal, 1);
    EXPECT_LT(notices[1].SessionID, 0);
    EXPECT_EQ(client.spi.count("OnRspOrderInsert"), 0u) << "no answer for an accepted order";
}

// A new order's record is the front's fields and the investor's, then the
// order's own: the same whether its slot is new or one a finished order left.
TEST(OrderLifeCycle, EachNewOrdersRecordCarriesTheFrontsFieldsWhicheverSlotItTakes) {
    Client client(testAddress());
    client.open("8002");
    const struct {
        const char* ref;
        double price;  // 2702 trades with the maker's ask and frees its slot at once
    } orders[] = {{"1", 2702}, {"2", 2690}, {"3", 2691}, {"4", 2702}, {"5", 2692}};
    for (const auto& o : orders) {
        // Counts from what is already there, because orders differ in how many notices they bring.
        // Order 1 fills and brings three ('a', '3', '0'), so order 2 waits for 3 + 2 = 5.
        const size_t before = client.spi.count("OnRtnOrder");
        ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', o.price, 1, o.ref)), 0) << o.ref;
        ASSERT_TRUE(client.spi.waitCount("OnRtnOrder", before + 2)) << o.ref;
        // Lets a fill's third notice arrive now; coming later, it would count as one of the next
        // order's two.
        client.barrier();
    }
    // The front's starting number is not assumed: it is read from the first order, and each later
    // order must be one higher.
    int firstLocalId = 0;
    for (size_t i = 0; i < std::size(orders); ++i) {
        const auto notices = ordersWithRef(client, orders[i].ref);
        ASSERT_FALSE(notices.empty()) << orders[i].ref;
        const CThostFtdcOrderField& r = notices[0];  // 'a': as the record was made
        if (i == 0) firstLocalId = std::atoi(r.OrderLocalID);
        char localId[16];
        // Blank-padded on the left to twelve characters. If the first order had 7, the fourth
        // would be expected to have 10, behind ten blanks.
        std::snprintf(localId, sizeof localId, "%12d", firstLocalId + int(i));
        // The array's size is kept beside the pointer, since a char array passed as a pointer
        // loses it and the check past the NUL needs it.
        const struct {
            const char* field;
            const char* text;
            size_t size;
        } texts[] = {
            {r.BrokerID, "9999", sizeof r.BrokerID},
            {r.InvestorID, "8002", sizeof r.InvestorID},
            {r.ParticipantID, "9999", sizeof r.ParticipantID},
            {r.ClientID, "8002", sizeof r.ClientID},
            {r.TraderID, "9999sim01", sizeof r.TraderID},
            {r.ClearingPartID, "9999", sizeof r.ClearingPartID},
            {r.ExchangeID, "DCE", sizeof r.ExchangeID},
            {r.ExchangeInstID, "m2505", sizeof r.ExchangeInstID},
            {r.TradingDay, "20250106", sizeof r.TradingDay},
            {r.InsertDate, "20250106", sizeof r.InsertDate},
            {r.UpdateTime, r.InsertTime, sizeof r.UpdateTime},
            {r.OrderLocalID, localId, sizeof r.OrderLocalID},
            {r.StatusMsg, "\xb1\xa8\xb5\xa5\xd2\xd1\xcc\xe1\xbd\xbb", sizeof r.StatusMsg},  // 报单已提交
            {r.OrderSysID, "", sizeof r.OrderSysID},
            {r.ActiveTime, "", sizeof r.ActiveTime},
            {r.CancelTime, "", sizeof r.CancelTime},
        };
        for (const auto& t : texts) {
            EXPECT_STREQ(t.field, t.text) << orders[i].ref;
            // Nothing of an earlier order's texts after the NUL.
            const size_t end = std::strlen(t.field);
            // EXPECT_STREQ stops at the NUL, so it would miss leftovers in a reused slot. For an
            // empty OrderSysID this compares the whole array with zeros, where a finished order's
            // id might still show.
            EXPECT_EQ(std::string(t.field + end, t.size - end), std::string(t.size - end, '\0'))
                << orders[i].ref << " " << t.text;
        }
        // The time of day depends on the clock, so only the length of HH:MM:SS is checked.
        EXPECT_EQ(std::strlen(r.InsertTime), 8u) << orders[i].ref;
        EXPECT_EQ(r.InstallID, 1) << orders[i].ref;
        EXPECT_EQ(r.SettlementID, 1) << orders[i].ref;
        EXPECT_EQ(r.OrderSubmitStatus, THOST_FTDC_OSS_InsertSubmitted) << orders[i].ref;
        EXPECT_EQ(r.OrderSource, THOST_FTDC_OSRC_Participant) << orders[i].ref;
        EXPECT_EQ(r.OrderType, THOST_FTDC_ORDT_Normal) << orders[i].ref;
        EXPECT_EQ(r.OrderStatus, THOST_FTDC_OST_Unknown) << orders[i].ref;
        EXPECT_EQ(r.VolumeTotal, 1) << orders[i].ref;
        EXPECT_EQ(r.VolumeTraded, 0) << orders[i].ref;
    }
}

TEST(OrderLifeCycle, AnOrderAtTheMakersAskFillsAllAtOnce) {
    Client client(testAddress());
    client.open("8001");
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2702, 2, "1")), 0);
    ASSERT_TRUE(client.spi.waitCount("OnRtnTrade", 1));
    // The trade is the last callback of a fill, so once it is here the order notices before it are
    // here too.
    auto calls = client.spi.calls();
    std::vector<std::string> sequence;
    for (const Call& c : calls)
        if (c.name == "OnRtnOrder" || c.name == "OnRtnTrade")
            sequence.push_back(
                c.name == "OnRtnTrade" ? "trade" : std::string(1, std::get<CThostFtdcOrderField>(c.body).OrderStatus));
    // Even an order that fills at once is reported as queued first, and the notice of the filled
    // order ('0') comes ahead of its trade.
    EXPECT_EQ(sequence, (std::vector<std::string>{"a", "3", "0", "trade"}));
    auto trade = client.spi.records<CThostFtdcTradeField>("OnRtnTrade")[0];
    auto filled = client.spi.records<CThostFtdcOrderField>("OnRtnOrder")[2];
    EXPECT_EQ(trade.Price, 2702);
    EXPECT_EQ(trade.Volume, 2);
    // The system id is what ties a trade to its order.
    EXPECT_STREQ(trade.OrderSysID, filled.OrderSysID);
    EXPECT_TRUE(rightAlignedNumber(trade.TradeID));
    EXPECT_EQ(trade.OffsetFlag, '0');
    EXPECT_EQ(filled.VolumeTraded, 2);
    EXPECT_EQ(filled.VolumeTotal, 0);
}

// The maker offers 5 lots at 2702 and the bid wants 8, so 5 trade and 3 stay queued at 2702 with
// status '1'.
TEST(OrderLifeCycle, APartFillLeavesTheRestQueuedAndTheMakerStepsBack) {
    Client client(testAddress("liquidity_volume=5"));
    client.open("8002");
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2702, 8, "1")), 0);
    ASSERT_TRUE(client.spi.waitCount("OnRtnTrade", 1));
    client.barrier();
    auto notices = ordersWithRef(client, "1");
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[2].OrderStatus, '1');
    EXPECT_EQ(notices[2].VolumeTraded, 5);
    EXPECT_EQ(notices[2].VolumeTotal, 3);
    // The maker's ask came back one tick above the resting bid, never crossing it.
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2710, 1, "2")), 0);
    ASSERT_TRUE(client.spi.waitCount("OnRtnTrade", 2));
    // The limit of 2710 is well above the ask, so the trade price shows where the maker stands:
    // 2703, one tick over the bid still resting at 2702.
    EXPECT_EQ(client.spi.records<CThostFtdcTradeField>("OnRtnTrade")[1].Price, 2703);
}

TEST(OrderLifeCycle, MarketOrdersTradeWhatTheyCanAndCancelTheRest) {
    Client client(testAddress("liquidity_volume=3"));
    client.open("8002");
    auto order = limitOrder("m2505", '0', '0', 0, 5, "1");
    order.OrderPriceType = THOST_FTDC_OPT_AnyPrice;
    ASSERT_EQ(client.insert(order), 0);
    // The four notices are unknown, queued, partly traded and cancelled. Of 5 lots the maker's 3
    // trade, and the cancelled record still reports those 3 as traded.
    ASSERT_TRUE(client.spi.waitCount("OnRtnOrder", 4));
    auto notices = ordersWithRef(client, "1");
    EXPECT_EQ(notices[2].OrderStatus, '1');
    EXPECT_EQ(notices[3].OrderStatus, '5');
    EXPECT_EQ(notices[3].VolumeTraded, 3);
    EXPECT_EQ(client.spi.records<CThostFtdcTradeField>("OnRtnTrade")[0].Price, 2702);
}

TEST(OrderLifeCycle, ATouchOrderWaitsForTheLastPriceToReachItsStopPrice) {
    // Without a maker the last price moves only when this test's own orders trade with each other.
    Client client(testAddress("liquidity=0"));
    client.open("8002");
    auto touch = limitOrder("m2505", '0', '0', 0, 1, "1");
    touch.OrderPriceType = THOST_FTDC_OPT_BestPrice;
    touch.ContingentCondition = THOST_FTDC_CC_Touch;
    touch.StopPrice = 2710;
    ASSERT_EQ(client.insert(touch), 0);
    ASSERT_TRUE(client.spi.waitCount("OnRtnOrder", 2));
    // Status 'b' means not yet touched: the order is accepted but waits outside the book.
    EXPECT_EQ(ordersWithRef(client, "1")[1].OrderStatus, 'b');
    // A trade at 2709 leaves it waiting.
    ASSERT_EQ(client.insert(limitOrder("m2505", '1', '0', 2709, 1, "2")), 0);
    // Buys the lot that ref 2 offers, which makes 2709 the last price, one short of the stop.
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2709, 1, "3")), 0);
    client.barrier();
    EXPECT_EQ(ordersWithRef(client, "1").size(), 2u);
    // A trade at 2710 triggers it, and it buys the lot left at 2710.
    ASSERT_EQ(client.insert(limitOrder("m2505", '1', '0', 2710, 2, "4")), 0);
    // Ref 4 offers two lots for a reason: this order takes one and sets the last price to 2710,
    // and the other is left for the triggered order. With a single lot it would trigger and find
    // nothing to buy.
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2710, 1, "5")), 0);
    client.barrier();
    auto notices = ordersWithRef(client, "1");
    // The two earlier notices stay in the list, so the trigger adds '3' (now queued) at [2] and
    // the fill adds '0' at [3].
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[2].OrderStatus, '3');
    EXPECT_EQ(notices[3].OrderStatus, '0');
    EXPECT_EQ(notices[3].VolumeTraded, 1);
    EXPECT_EQ(client.spi.last<CThostFtdcTradeField>("OnRtnTrade").Price, 2710);
}

}  // namespace
