// The further requests of the trader API that trading programs use: logout,
// password change, the settlement confirmation, the day's orders, trades and
// position details, rates, market depth, exchanges and products, answered
// from the front's state.
#include "support/sim_harness.h"
#include "wire/text_field.h"

#include <cfloat>
#include <functional>
#include <map>

using namespace simtest;

namespace {

const std::string kNotLoggedIn = "CTP:\xbb\xb9\xc3\xbb\xd3\xd0\xb5\xc7\xc2\xbc";  // CTP:还没有登录

// Sends one query (after moving the clock to a fresh second) and returns the
// answers to it once its last one is in.
template <class Query>
std::vector<Call> ask(Client& client, int (CThostFtdcTraderApi::*request)(Query*, int), Query query,
                      const std::string& answer) {
    int id = client.nextQueryId();
    EXPECT_EQ((client.api->*request)(&query, id), 0) << answer;
    client.waitAnswer(answer, id);
    std::vector<Call> picked;
    for (const Call& c : client.spi.calls(answer))
        if (c.requestId == id) picked.push_back(c);
    return picked;
}

template <class Record>
std::vector<Record> recordsOf(const std::vector<Call>& calls) {
    std::vector<Record> picked;
    for (const Call& c : calls)
        if (auto* r = std::get_if<Record>(&c.body)) picked.push_back(*r);
    return picked;
}

// An answer that carries nothing: one call, a null record, the last flag.
void expectEmptyAnswer(const std::vector<Call>& calls, const std::string& what) {
    ASSERT_EQ(calls.size(), 1u) << what;
    EXPECT_TRUE(calls[0].isLast) << what;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(calls[0].body)) << what;
    EXPECT_EQ(calls[0].info.ErrorID, 0) << what;
}

CThostFtdcUserLogoutField logoutOf(const std::string& investor) {
    CThostFtdcUserLogoutField r = {};
    put(r.BrokerID, "9999");
    put(r.UserID, investor);
    return r;
}

int logout(Client& client) {
    auto r = logoutOf(client.investor);
    int id = ++client.requestId;
    EXPECT_EQ(client.api->ReqUserLogout(&r, id), 0);
    client.waitAnswer("OnRspUserLogout", id);
    return client.spi.calls("OnRspUserLogout").back().info.ErrorID;
}

CThostFtdcQryTradingAccountField accountQuery(const std::string& investor) {
    CThostFtdcQryTradingAccountField q = {};
    put(q.BrokerID, "9999");
    put(q.InvestorID, investor);
    return q;
}

TEST(Logout, EndsTheLoginButNotTheConnection) {
    Client client(testAddress());
    client.investor = "8002";
    EXPECT_EQ(logout(client), 6) << "no login to end yet";
    client.open("8002");
    EXPECT_EQ(logout(client), 0);
    auto answer = client.spi.calls("OnRspUserLogout").back();
    const auto& record = std::get<CThostFtdcUserLogoutField>(answer.body);
    EXPECT_STREQ(record.BrokerID, "9999");
    EXPECT_STREQ(record.UserID, "8002");

    auto refused =
        ask(client, &CThostFtdcTraderApi::ReqQryTradingAccount, accountQuery("8002"), "OnRspQryTradingAccount");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].info.ErrorID, 6);
    EXPECT_EQ(std::string(refused[0].info.ErrorMsg), kNotLoggedIn);
    EXPECT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, "1")), 0);
    client.waitAnswer("OnRspOrderInsert", client.requestId);
    EXPECT_EQ(client.spi.calls("OnRspOrderInsert").back().info.ErrorID, 6);
    EXPECT_EQ(client.spi.count("OnFrontDisconnected"), 0u);

    client.open("8002");  // the same connection logs in again
    auto account =
        ask(client, &CThostFtdcTraderApi::ReqQryTradingAccount, accountQuery("8002"), "OnRspQryTradingAccount");
    ASSERT_EQ(account.size(), 1u);
    EXPECT_EQ(account[0].info.ErrorID, 0);
}

TEST(Logout, ALoggedOutSessionGetsNoMoreOfItsInvestorsNotices) {
    const std::string address = testAddress();
    Client watcher(address), trader(address);
    watcher.open("8002");
    trader.open("8002");
    EXPECT_EQ(logout(watcher), 0);
    watcher.spi.clear();
    ASSERT_EQ(trader.insert(limitOrder("m2505", '0', '0', 2702, 1, "1")), 0);
    ASSERT_TRUE(trader.spi.waitCount("OnRtnTrade", 1));
    trader.barrier();
    watcher.barrier();  // refused (not logged in), but after anything sent before it
    EXPECT_EQ(watcher.spi.count("OnRtnOrder"), 0u);
    EXPECT_EQ(watcher.spi.count("OnRtnTrade"), 0u);
}

TEST(PasswordUpdate, OnlyTheSessionsOwnUserWithItsPasswordChangesIt) {
    static const struct {
        const char* what;
        bool loggedIn;
        const char* user;
        const char* oldPassword;  // null: the right one
        int errorId;
    } cases[] = {
        {"before the login", false, "8003", nullptr, 6},
        {"another user's", true, "8002", nullptr, 10},
        {"the old password wrong", true, "8003", "not-it", 14},
        {"the session's own", true, "8003", nullptr, 0},
    };
    const std::string address = testAddress();
    for (const auto& c : cases) {
        Client client(address);
        if (c.loggedIn) client.open("8003");
        CThostFtdcUserPasswordUpdateField r = {};
        put(r.BrokerID, "9999");
        put(r.UserID, c.user);
        put(r.OldPassword, c.oldPassword ? c.oldPassword : passwordOf("8003").c_str());
        put(r.NewPassword, "changed8003");
        int id = ++client.requestId;
        ASSERT_EQ(client.api->ReqUserPasswordUpdate(&r, id), 0) << c.what;
        client.waitAnswer("OnRspUserPasswordUpdate", id);
        auto answer = client.spi.calls("OnRspUserPasswordUpdate").back();
        EXPECT_EQ(answer.info.ErrorID, c.errorId) << c.what;
        const auto& echoed = std::get<CThostFtdcUserPasswordUpdateField>(answer.body);
        EXPECT_STREQ(echoed.UserID, c.user) << c.what;
        EXPECT_STREQ(echoed.OldPassword, "") << "no password is sent back";
        EXPECT_STREQ(echoed.NewPassword, "") << "no password is sent back";
    }
    // Only the last case changed it: the old password no longer logs in.
    Client client(address);
    ASSERT_EQ(client.loginOnly("8003", passwordOf("8003")), 0);
    EXPECT_EQ(client.spi.calls("OnRspUserLogin").back().info.ErrorID, 3);
    ASSERT_EQ(client.loginOnly("8003", "changed8003"), 0);
    EXPECT_EQ(client.spi.calls("OnRspUserLogin").back().info.ErrorID, 0);
}

TEST(SettlementConfirmQuery, AnswersTheConfirmationOnceThereIsOne) {
    Client client(testAddress());
    client.investor = "8002";
    ASSERT_EQ(client.login("8002", passwordOf("8002")), 0);
    CThostFtdcQrySettlementInfoConfirmField q = {};
    put(q.BrokerID, "9999");
    put(q.InvestorID, "8002");
    expectEmptyAnswer(
        ask(client, &CThostFtdcTraderApi::ReqQrySettlementInfoConfirm, q, "OnRspQrySettlementInfoConfirm"),
        "not confirmed yet");
    client.confirm();
    auto confirmed = recordsOf<CThostFtdcSettlementInfoConfirmField>(client.spi.calls("OnRspSettlementInfoConfirm"));
    ASSERT_EQ(confirmed.size(), 1u);
    auto found = recordsOf<CThostFtdcSettlementInfoConfirmField>(
        ask(client, &CThostFtdcTraderApi::ReqQrySettlementInfoConfirm, q, "OnRspQrySettlementInfoConfirm"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_STREQ(found[0].InvestorID, "8002");
    EXPECT_STREQ(found[0].ConfirmDate, confirmed[0].ConfirmDate);
    EXPECT_STREQ(found[0].ConfirmTime, confirmed[0].ConfirmTime);
    EXPECT_EQ(std::string(found[0].ConfirmDate).size(), 8u);
}

// 8002 buys 2 m2505 at the maker's offer (filled), rests a buy under the bid,
// then buys 1 cu2501 (filled); the clock moves a minute between the orders.
struct TradedDay {
    explicit TradedDay(const std::string& address) : client(address) {
        client.open("8002");
        place(limitOrder("m2505", '0', '0', 2702, 2, "1"), "OnRtnTrade", 1);
        testClock().advance(60'000);
        place(limitOrder("m2505", '0', '0', 2690, 1, "2"), nullptr, 0);
        testClock().advance(60'000);
        place(limitOrder("cu2501", '0', '0', 75020, 1, "3"), "OnRtnTrade", 2);
        client.barrier();
        notified = client.spi.records<CThostFtdcOrderField>("OnRtnOrder");
        trades = client.spi.records<CThostFtdcTradeField>("OnRtnTrade");
    }
    void place(CThostFtdcInputOrderField order, const char* waitFor, size_t count) {
        ASSERT_EQ(client.insert(order), 0);
        if (waitFor)
            ASSERT_TRUE(client.spi.waitCount(waitFor, count));
        else
            client.barrier();
    }
    // The last notice of the order with the reference.
    CThostFtdcOrderField lastOf(const char* ref) const {
        CThostFtdcOrderField last = {};
        for (const auto& o : notified)
            if (std::string(o.OrderRef) == ref) last = o;
        return last;
    }
    Client client;
    std::vector<CThostFtdcOrderField> notified;
    std::vector<CThostFtdcTradeField> trades;
};

TEST(OrderQuery, AnswersTheDaysOrdersInTheirLastStateWithTheFiltersApplied) {
    TradedDay day(testAddress());
    ASSERT_EQ(day.trades.size(), 2u);
    const CThostFtdcOrderField resting = day.lastOf("2");
    const std::string restingSysId = resting.OrderSysID;
    const std::string minuteOfResting = resting.InsertTime;
    static const struct {
        const char* what;
        const char* instrument;
        const char* exchange;
        bool bySysId;  // the resting order's OrderSysID, without its blanks
        bool fromRestingTime;
        std::vector<std::string> refs;
    } cases[] = {
        {"no filter", "", "", false, false, {"1", "2", "3"}},
        {"one instrument", "m2505", "", false, false, {"1", "2"}},
        {"one exchange", "", "SHFE", false, false, {"3"}},
        {"an OrderSysID", "", "", true, false, {"2"}},
        {"from a time on", "", "", false, true, {"2", "3"}},
        {"an instrument no order has", "cu2502", "", false, false, {}},
    };
    for (const auto& c : cases) {
        CThostFtdcQryOrderField q = {};
        put(q.BrokerID, "9999");
        put(q.InvestorID, "8002");
        put(q.InstrumentID, c.instrument);
        put(q.ExchangeID, c.exchange);
        if (c.bySysId) put(q.OrderSysID, wire::trimmed(restingSysId));
        if (c.fromRestingTime) put(q.InsertTimeStart, minuteOfResting);
        auto calls = ask(day.client, &CThostFtdcTraderApi::ReqQryOrder, q, "OnRspQryOrder");
        auto found = recordsOf<CThostFtdcOrderField>(calls);
        std::vector<std::string> refs;
        for (const auto& o : found) {
            refs.push_back(o.OrderRef);
            CThostFtdcOrderField notified = day.lastOf(o.OrderRef);
            EXPECT_EQ(std::memcmp(&o, &notified, sizeof o), 0) << c.what << ": the order's last notice, byte for byte";
        }
        EXPECT_EQ(refs, c.refs) << c.what;
        if (c.refs.empty()) expectEmptyAnswer(calls, c.what);
    }
    EXPECT_EQ(resting.OrderStatus, THOST_FTDC_OST_NoTradeQueueing);
}

TEST(OrderQuery, ShowsOnlyTheInvestorsOwnOrders) {
    const std::string address = testAddress();
    TradedDay day(address);
    Client other(address);
    other.open("8003");
    CThostFtdcQryOrderField q = {};
    put(q.BrokerID, "9999");
    put(q.InvestorID, "8003");
    expectEmptyAnswer(ask(other, &CThostFtdcTraderApi::ReqQryOrder, q, "OnRspQryOrder"), "8003 placed none");
}

TEST(TradeQuery, AnswersTheDaysTradesMarkedAsQueried) {
    TradedDay day(testAddress());
    ASSERT_EQ(day.trades.size(), 2u);
    static const struct {
        const char* what;
        const char* instrument;
        int tradeIndex;  // -1: no TradeID filter; else that trade's id, without its blanks
        std::vector<int> expected;
    } cases[] = {
        {"no filter", "", -1, {0, 1}},
        {"one instrument", "cu2501", -1, {1}},
        {"a TradeID", "", 0, {0}},
        {"an instrument no trade has", "cu2502", -1, {}},
    };
    for (const auto& c : cases) {
        CThostFtdcQryTradeField q = {};
        put(q.BrokerID, "9999");
        put(q.InvestorID, "8002");
        put(q.InstrumentID, c.instrument);
        if (c.tradeIndex >= 0) put(q.TradeID, wire::trimmed(day.trades[size_t(c.tradeIndex)].TradeID));
        auto calls = ask(day.client, &CThostFtdcTraderApi::ReqQryTrade, q, "OnRspQryTrade");
        auto found = recordsOf<CThostFtdcTradeField>(calls);
        ASSERT_EQ(found.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < found.size(); ++i) {
            CThostFtdcTradeField notified = day.trades[size_t(c.expected[i])];
            EXPECT_EQ(found[i].TradeSource, THOST_FTDC_TSRC_QUERY) << c.what;
            notified.TradeSource = THOST_FTDC_TSRC_QUERY;
            EXPECT_EQ(std::memcmp(&found[i], &notified, sizeof notified), 0) << c.what << ": otherwise as notified";
        }
        if (c.expected.empty()) expectEmptyAnswer(calls, c.what);
    }
}

std::vector<CThostFtdcInvestorPositionDetailField> details(Client& client, const std::string& instrument = "") {
    CThostFtdcQryInvestorPositionDetailField q = {};
    put(q.BrokerID, "9999");
    put(q.InvestorID, client.investor);
    put(q.InstrumentID, instrument);
    return recordsOf<CThostFtdcInvestorPositionDetailField>(
        ask(client, &CThostFtdcTraderApi::ReqQryInvestorPositionDetail, q, "OnRspQryInvestorPositionDetail"));
}

TEST(PositionDetailQuery, OneDetailPerOpenTradeAndCarriedLineSummingToThePositions) {
    Client client(testAddress("order_rate=100"));
    client.open("8001");  // carries cu2501 3 long and m2505 5 short from yesterday
    auto before = details(client);
    ASSERT_EQ(before.size(), 2u);
    for (const auto& d : before) {
        EXPECT_STREQ(d.OpenDate, "20250103") << "the Friday before the Monday of the tests";
        EXPECT_STREQ(d.TradingDay, "20250106");
    }
    // Open 2 + 3 long m2505 in two trades, close 2 of the 5 short (yesterday's).
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2702, 2, "1")), 0);
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2702, 3, "2")), 0);
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '1', 2702, 2, "3")), 0);
    ASSERT_TRUE(client.spi.waitCount("OnRtnTrade", 3));
    auto trades = client.spi.records<CThostFtdcTradeField>("OnRtnTrade");

    auto m = details(client, "m2505");
    ASSERT_EQ(m.size(), 3u);
    std::map<char, int> volumeByDirection;
    for (const auto& d : m) volumeByDirection[d.Direction] += d.Volume;
    for (const auto& p : client.positions("m2505")) {
        char direction = p.PosiDirection == THOST_FTDC_PD_Long ? THOST_FTDC_D_Buy : THOST_FTDC_D_Sell;
        EXPECT_EQ(volumeByDirection[direction], p.Position) << "direction " << direction;
    }
    const auto& carried = m[2].Direction == THOST_FTDC_D_Sell ? m[2] : m[0];
    EXPECT_EQ(carried.Volume, 3);
    EXPECT_EQ(carried.CloseVolume, 2);
    EXPECT_DOUBLE_EQ(carried.CloseAmount, 2702.0 * 10 * 2);
    EXPECT_DOUBLE_EQ(carried.OpenPrice, 2720);
    EXPECT_DOUBLE_EQ(carried.CloseProfitByTrade, (2720 - 2702.0) * 10 * 2) << "a short closed under its open price";
    EXPECT_DOUBLE_EQ(carried.CloseProfitByDate, (2700 - 2702.0) * 10 * 2) << "against yesterday's settlement";
    std::vector<std::string> openedToday;
    for (const auto& d : m)
        if (d.Direction == THOST_FTDC_D_Buy) {
            openedToday.push_back(d.TradeID);
            EXPECT_STREQ(d.OpenDate, "20250106");
            EXPECT_DOUBLE_EQ(d.OpenPrice, 2702);
        }
    EXPECT_EQ(openedToday, (std::vector<std::string>{trades[0].TradeID, trades[1].TradeID}));
}

TEST(PositionDetailQuery, ClosesTakeTheOldestOpenLotsFirst) {
    Client client(testAddress("order_rate=100"));
    client.open("8002");
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2702, 2, "1")), 0);
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2702, 2, "2")), 0);
    ASSERT_EQ(client.insert(limitOrder("m2505", '1', '1', 2698, 3, "3")), 0);
    ASSERT_TRUE(client.spi.waitCount("OnRtnTrade", 3));
    auto trades = client.spi.records<CThostFtdcTradeField>("OnRtnTrade");
    auto left = details(client, "m2505");
    ASSERT_EQ(left.size(), 1u) << "the first lot is wholly closed";
    EXPECT_STREQ(left[0].TradeID, trades[1].TradeID);
    EXPECT_EQ(left[0].Volume, 1);
    EXPECT_EQ(left[0].CloseVolume, 1);
}

TEST(RateQueries, AnswerTheInstrumentsRatesOrThoseOfTheHeldInstruments) {
    Client client(testAddress());
    client.open("8001");  // holds cu2501 and m2505
    static const struct {
        const char* what;
        const char* instrument;
        std::vector<std::string> expected;
    } cases[] = {
        {"a named instrument", "jm2505", {"jm2505"}},
        {"none named: the held ones", "", {"cu2501", "m2505"}},
        {"an unknown one", "xx9999", {}},
    };
    for (const auto& c : cases) {
        CThostFtdcQryInstrumentMarginRateField mq = {};
        put(mq.BrokerID, "9999");
        put(mq.InvestorID, "8001");
        put(mq.InstrumentID, c.instrument);
        mq.HedgeFlag = THOST_FTDC_HF_Speculation;
        auto marginCalls =
            ask(client, &CThostFtdcTraderApi::ReqQryInstrumentMarginRate, mq, "OnRspQryInstrumentMarginRate");
        CThostFtdcQryInstrumentCommissionRateField cq = {};
        put(cq.BrokerID, "9999");
        put(cq.InvestorID, "8001");
        put(cq.InstrumentID, c.instrument);
        auto commissionCalls =
            ask(client, &CThostFtdcTraderApi::ReqQryInstrumentCommissionRate, cq, "OnRspQryInstrumentCommissionRate");
        auto margins = recordsOf<CThostFtdcInstrumentMarginRateField>(marginCalls);
        auto commissions = recordsOf<CThostFtdcInstrumentCommissionRateField>(commissionCalls);
        std::vector<std::string> marginIds, commissionIds;
        for (const auto& r : margins) marginIds.push_back(r.InstrumentID);
        for (const auto& r : commissions) commissionIds.push_back(r.InstrumentID);
        EXPECT_EQ(marginIds, c.expected) << c.what;
        EXPECT_EQ(commissionIds, c.expected) << c.what;
        if (c.expected.empty()) {
            expectEmptyAnswer(marginCalls, c.what);
            expectEmptyAnswer(commissionCalls, c.what);
        }
    }
}

TEST(RateQueries, CarryTheRatesTheFrontChargesWith) {
    Client client(testAddress());
    client.open("8002");
    static const struct {
        const char* instrument;
        double marginRatio, byMoney, byVolume;
    } cases[] = {
        {"cu2501", 0.1, 5e-05, 0},
        {"m2505", 0.07, 0, 1.5},
        {"jm2505", 0.12, 0.0001, 0},
    };
    for (const auto& c : cases) {
        CThostFtdcQryInstrumentMarginRateField mq = {};
        put(mq.InstrumentID, c.instrument);
        auto margin = recordsOf<CThostFtdcInstrumentMarginRateField>(
            ask(client, &CThostFtdcTraderApi::ReqQryInstrumentMarginRate, mq, "OnRspQryInstrumentMarginRate"));
        ASSERT_EQ(margin.size(), 1u) << c.instrument;
        EXPECT_DOUBLE_EQ(margin[0].LongMarginRatioByMoney, c.marginRatio) << c.instrument;
        EXPECT_DOUBLE_EQ(margin[0].ShortMarginRatioByMoney, c.marginRatio) << c.instrument;
        EXPECT_STREQ(margin[0].InvestorID, "8002");
        CThostFtdcQryInstrumentCommissionRateField cq = {};
        put(cq.InstrumentID, c.instrument);
        auto commission = recordsOf<CThostFtdcInstrumentCommissionRateField>(
            ask(client, &CThostFtdcTraderApi::ReqQryInstrumentCommissionRate, cq, "OnRspQryInstrumentCommissionRate"));
        ASSERT_EQ(commission.size(), 1u) << c.instrument;
        for (double ratio :
             {commission[0].OpenRatioByMoney, commission[0].CloseRatioByMoney, commission[0].CloseTodayRatioByMoney})
            EXPECT_DOUBLE_EQ(ratio, c.byMoney) << c.instrument;
        for (double ratio :
             {commission[0].OpenRatioByVolume, commission[0].CloseRatioByVolume, commission[0].CloseTodayRatioByVolume})
            EXPECT_DOUBLE_EQ(ratio, c.byVolume) << c.instrument;
    }
    // What the rates say is what a trade costs: 2 lots of m2505 at 1.5 a lot.
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2702, 2, "1")), 0);
    ASSERT_TRUE(client.spi.waitCount("OnRtnTrade", 1));
    client.barrier();
    EXPECT_DOUBLE_EQ(client.account().Commission, 2 * 1.5);
}

CThostFtdcDepthMarketDataField depth(Client& client, const std::string& instrument) {
    CThostFtdcQryDepthMarketDataField q = {};
    put(q.InstrumentID, instrument);
    auto found = recordsOf<CThostFtdcDepthMarketDataField>(
        ask(client, &CThostFtdcTraderApi::ReqQryDepthMarketData, q, "OnRspQryDepthMarketData"));
    EXPECT_EQ(found.size(), 1u) << instrument;
    return found.empty() ? CThostFtdcDepthMarketDataField{} : found[0];
}

TEST(DepthMarketDataQuery, ShowsTheBooksBestLevelsAndTheDaysTrading) {
    const std::string address = testAddress();
    Client client(address), other(address);
    client.open("8002");
    other.open("8003");
    auto quiet = depth(client, "m2505");
    EXPECT_STREQ(quiet.ExchangeID, "DCE");
    EXPECT_STREQ(quiet.TradingDay, "20250106");
    EXPECT_STREQ(quiet.ActionDay, "20250106");
    EXPECT_DOUBLE_EQ(quiet.LastPrice, 2700);
    EXPECT_DOUBLE_EQ(quiet.PreSettlementPrice, 2700);
    EXPECT_DOUBLE_EQ(quiet.UpperLimitPrice, 2835);
    EXPECT_DOUBLE_EQ(quiet.LowerLimitPrice, 2565);
    EXPECT_EQ(quiet.Volume, 0);
    EXPECT_EQ(quiet.OpenPrice, DBL_MAX) << "no trade yet";
    EXPECT_DOUBLE_EQ(quiet.BidPrice1, 2698);
    EXPECT_EQ(quiet.BidVolume1, 50);
    EXPECT_DOUBLE_EQ(quiet.AskPrice1, 2702);
    EXPECT_EQ(quiet.AskVolume1, 50);
    EXPECT_EQ(quiet.BidPrice2, DBL_MAX);
    EXPECT_EQ(quiet.BidVolume2, 0);
    EXPECT_EQ(quiet.AskPrice5, DBL_MAX);

    // A buy of 3 at the maker's offer trades; 8003 rests 4 and 1 lots at 2695
    // and 1 at 2690, under the maker's bid.
    ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2702, 3, "1")), 0);
    ASSERT_TRUE(client.spi.waitCount("OnRtnTrade", 1));
    ASSERT_EQ(other.insert(limitOrder("m2505", '0', '0', 2695, 4, "1")), 0);
    ASSERT_EQ(other.insert(limitOrder("m2505", '0', '0', 2695, 1, "2")), 0);
    ASSERT_EQ(other.insert(limitOrder("m2505", '0', '0', 2690, 1, "3")), 0);
    other.barrier();
    advanceToNextSecond();
    testClock().advance(250);
    CThostFtdcQryDepthMarketDataField q = {};
    put(q.InstrumentID, "m2505");
    int id = ++client.requestId;
    ASSERT_EQ(client.api->ReqQryDepthMarketData(&q, id), 0);
    client.waitAnswer("OnRspQryDepthMarketData", id);
    auto busy = client.spi.last<CThostFtdcDepthMarketDataField>("OnRspQryDepthMarketData");
    EXPECT_DOUBLE_EQ(busy.LastPrice, 2702);
    EXPECT_EQ(busy.Volume, 3);
    EXPECT_DOUBLE_EQ(busy.Turnover, 2702.0 * 10 * 3);
    EXPECT_DOUBLE_EQ(busy.OpenInterest, 3) << "both sides opened";
    EXPECT_DOUBLE_EQ(busy.OpenPrice, 2702);
    EXPECT_DOUBLE_EQ(busy.HighestPrice, 2702);
    EXPECT_DOUBLE_EQ(busy.LowestPrice, 2702);
    EXPECT_DOUBLE_EQ(busy.AveragePrice, 2702);
    EXPECT_DOUBLE_EQ(busy.BidPrice1, 2698);
    EXPECT_DOUBLE_EQ(busy.BidPrice2, 2695);
    EXPECT_EQ(busy.BidVolume2, 5) << "a level's lots summed";
    EXPECT_DOUBLE_EQ(busy.BidPrice3, 2690);
    EXPECT_EQ(busy.BidVolume3, 1);
    EXPECT_EQ(busy.BidPrice4, DBL_MAX);
    EXPECT_DOUBLE_EQ(busy.AskPrice1, 2702) << "the maker's offer";
    EXPECT_EQ(busy.AskVolume1, 47) << "less the 3 lots bought from it";
    EXPECT_EQ(busy.UpdateMillisec, 250) << "the moment of the answer";
}

TEST(DepthMarketDataQuery, AnswersEveryInstrumentOfAnExchangeOrNoneForAnUnknownOne) {
    Client client(testAddress());
    client.open("8002");
    CThostFtdcQryDepthMarketDataField q = {};
    put(q.ExchangeID, "CFFEX");
    auto all = recordsOf<CThostFtdcDepthMarketDataField>(
        ask(client, &CThostFtdcTraderApi::ReqQryDepthMarketData, q, "OnRspQryDepthMarketData"));
    EXPECT_EQ(all.size(), 15u) << "the bundled CFFEX instruments";
    for (const auto& d : all) EXPECT_STREQ(d.ExchangeID, "CFFEX");
    CThostFtdcQryDepthMarketDataField unknown = {};
    put(unknown.InstrumentID, "xx9999");
    expectEmptyAnswer(ask(client, &CThostFtdcTraderApi::ReqQryDepthMarketData, unknown, "OnRspQryDepthMarketData"),
                      "unknown instrument");
}

TEST(ExchangeAndProductQueries, DescribeTheFrontsExchangesAndProducts) {
    Client client(testAddress());
    client.open("8002");
    auto exchanges = recordsOf<CThostFtdcExchangeField>(
        ask(client, &CThostFtdcTraderApi::ReqQryExchange, CThostFtdcQryExchangeField{}, "OnRspQryExchange"));
    std::map<std::string, std::string> names;
    for (const auto& e : exchanges) {
        names[e.ExchangeID] = e.ExchangeName;
        EXPECT_EQ(e.ExchangeProperty, THOST_FTDC_EXP_Normal);
    }
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(names["SHFE"], "\xc9\xcf\xba\xa3\xc6\xda\xbb\xf5\xbd\xbb\xd2\xd7\xcb\xf9");  // 上海期货交易所
    EXPECT_EQ(names["CFFEX"], "\xd6\xd0\xb9\xfa\xbd\xf0\xc8\xda\xc6\xda\xbb\xf5\xbd\xbb\xd2\xd7\xcb\xf9");
    CThostFtdcQryExchangeField one = {};
    put(one.ExchangeID, "DCE");
    EXPECT_EQ(
        recordsOf<CThostFtdcExchangeField>(ask(client, &CThostFtdcTraderApi::ReqQryExchange, one, "OnRspQryExchange"))
            .size(),
        1u);

    static const struct {
        const char* what;
        const char* product;
        char productClass;
        size_t count;
    } cases[] = {
        {"one product", "cu", 0, 1},
        {"an option product", "m_o", THOST_FTDC_PC_Options, 1},
        {"a product of another class", "cu", THOST_FTDC_PC_Options, 0},
    };
    for (const auto& c : cases) {
        CThostFtdcQryProductField q = {};
        put(q.ProductID, c.product);
        q.ProductClass = c.productClass;
        auto products =
            recordsOf<CThostFtdcProductField>(ask(client, &CThostFtdcTraderApi::ReqQryProduct, q, "OnRspQryProduct"));
        ASSERT_EQ(products.size(), c.count) << c.what;
    }
    CThostFtdcQryProductField cu = {};
    put(cu.ProductID, "cu");
    auto copper =
        recordsOf<CThostFtdcProductField>(ask(client, &CThostFtdcTraderApi::ReqQryProduct, cu, "OnRspQryProduct"));
    ASSERT_EQ(copper.size(), 1u);
    EXPECT_STREQ(copper[0].ProductName, "\xcd\xad");  // 铜
    EXPECT_STREQ(copper[0].ExchangeID, "SHFE");
    EXPECT_EQ(copper[0].VolumeMultiple, 5);
    EXPECT_DOUBLE_EQ(copper[0].PriceTick, 10);
    EXPECT_EQ(copper[0].ProductClass, THOST_FTDC_PC_Futures);
    auto every = recordsOf<CThostFtdcProductField>(
        ask(client, &CThostFtdcTraderApi::ReqQryProduct, CThostFtdcQryProductField{}, "OnRspQryProduct"));
    std::map<std::string, int> seen;
    for (const auto& p : every) ++seen[std::string(p.ExchangeID) + "." + p.ProductID];
    for (const auto& [product, n] : seen) EXPECT_EQ(n, 1) << product << " answered once";
    EXPECT_GT(every.size(), 20u);
}

// Each further query counts as a query: a second one in the same second is
// refused by the client before it reaches the front.
TEST(FurtherQueries, EachCountsAgainstTheQueryLimits) {
    Client client(testAddress());
    client.open("8002");
    using Api = CThostFtdcTraderApi;
    static const struct {
        const char* name;
        std::function<int(Api&, int)> send;
    } cases[] = {
        {"ReqQrySettlementInfoConfirm",
         [](Api& a, int id) {
             CThostFtdcQrySettlementInfoConfirmField q{};
             return a.ReqQrySettlementInfoConfirm(&q, id);
         }},
        {"ReqQryOrder",
         [](Api& a, int id) {
             CThostFtdcQryOrderField q{};
             return a.ReqQryOrder(&q, id);
         }},
        {"ReqQryTrade",
         [](Api& a, int id) {
             CThostFtdcQryTradeField q{};
             return a.ReqQryTrade(&q, id);
         }},
        {"ReqQryInvestorPositionDetail",
         [](Api& a, int id) {
             CThostFtdcQryInvestorPositionDetailField q{};
             return a.ReqQryInvestorPositionDetail(&q, id);
         }},
        {"ReqQryInstrumentMarginRate",
         [](Api& a, int id) {
             CThostFtdcQryInstrumentMarginRateField q{};
             return a.ReqQryInstrumentMarginRate(&q, id);
         }},
        {"ReqQryInstrumentCommissionRate",
         [](Api& a, int id) {
             CThostFtdcQryInstrumentCommissionRateField q{};
             return a.ReqQryInstrumentCommissionRate(&q, id);
         }},
        {"ReqQryDepthMarketData",
         [](Api& a, int id) {
             CThostFtdcQryDepthMarketDataField q{};
             return a.ReqQryDepthMarketData(&q, id);
         }},
        {"ReqQryExchange",
         [](Api& a, int id) {
             CThostFtdcQryExchangeField q{};
             return a.ReqQryExchange(&q, id);
         }},
        {"ReqQryProduct",
         [](Api& a, int id) {
             CThostFtdcQryProductField q{};
             return a.ReqQryProduct(&q, id);
         }},
    };
    for (const auto& c : cases) {
        int id = client.nextQueryId();
        ASSERT_EQ(c.send(*client.api, id), 0) << c.name;
        int refused = c.send(*client.api, id + 1);
        EXPECT_TRUE(refused == -2 || refused == -3) << c.name << " returned " << refused;
        ++client.requestId;
        client.barrier();  // its answers ended the query in flight
        EXPECT_EQ(c.send(*client.api, ++client.requestId), -3) << c.name << ": one a second";
    }
}

}  // namespace
