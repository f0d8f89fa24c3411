// Positions and the account: records per instrument and direction (SHFE split
// into today's and yesterday's), and figures consistent at every step.
#include "support/sim_harness.h"

#include <cmath>
#include <set>

using namespace simtest;

namespace {

// Balance and available as the front must keep them, whatever happened.
void expectConsistent(const CThostFtdcTradingAccountField& a, const char* when) {
    // The tolerance absorbs rounding, since the front may add these doubles in another order.
    // After the trades in the account test: 1000000 - 200 closed - 200 open - 56.255 commission =
    // 999543.745.
    EXPECT_NEAR(a.Balance, a.PreBalance + a.Deposit - a.Withdraw + a.CloseProfit + a.PositionProfit - a.Commission,
                1e-6)
        << when;
    // Open profit or loss is already inside Balance, so it moves Available at once, without
    // waiting for a close.
    EXPECT_NEAR(a.Available, a.Balance - a.CurrMargin - a.FrozenMargin - a.FrozenCommission - a.FrozenCash, 1e-6)
        << when;
    // These identifiers are fixed, so the helper serves only tests that log in as 8002 on this
    // trading day.
    EXPECT_STREQ(a.AccountID, "8002") << when;
    EXPECT_STREQ(a.BrokerID, "9999") << when;
    EXPECT_STREQ(a.TradingDay, "20250106") << when;
}

// The pointer returned leads into the caller's vector: keep that vector alive and unchanged while
// using it, and never pass a temporary. Direction '2' is long and '3' short; date '1' is today and
// '2' yesterday. Without a match the result is null, so callers assert before reading.
const CThostFtdcInvestorPositionField* find(const std::vector<CThostFtdcInvestorPositionField>& records,
                                            const char* instrument, char direction, char date) {
    for (const auto& r : records)
        if (std::string(r.InstrumentID) == instrument && r.PosiDirection == direction && r.PositionDate == date)
            return &r;
    return nullptr;
}

TEST(Positions, CarriedOverPositionsAreReportedPerExchangeRules) {
    Client client(testAddress());
    client.open("8001");
    auto records = client.positions();
    // Exactly two records also means that cu2501 has no empty record for today's lots.
    ASSERT_EQ(records.size(), 2u);
    const auto* cu = find(records, "cu2501", '2', '2');  // SHFE: yesterday's lots in a record of their own
    ASSERT_NE(cu, nullptr);
    EXPECT_EQ(cu->YdPosition, 3);
    EXPECT_EQ(cu->Position, 3);
    EXPECT_EQ(cu->TodayPosition, 0);
    // Cost and margin rest on different prices: cost on 74800, giving 1122000, and margin on the
    // previous settlement of 75000, giving 112500. The 5 is the contract's multiplier.
    EXPECT_DOUBLE_EQ(cu->PositionCost, 74800.0 * 5 * 3);
    EXPECT_DOUBLE_EQ(cu->UseMargin, 75000.0 * 5 * 3 * 0.1);
    EXPECT_DOUBLE_EQ(cu->PreSettlementPrice, 75000);
    EXPECT_DOUBLE_EQ(cu->PositionProfit, (75000.0 - 74800.0) * 5 * 3);
    // The date is '1' although all five lots are carried over; their age shows only in YdPosition
    // and TodayPosition.
    const auto* m = find(records, "m2505", '3', '1');  // DCE: one record per direction
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->YdPosition, 5);
    EXPECT_EQ(m->Position, 5);
    EXPECT_EQ(m->TodayPosition, 0);
    EXPECT_EQ(m->HedgeFlag, '1');
    EXPECT_STREQ(m->BrokerID, "9999");
    EXPECT_STREQ(m->InvestorID, "8001");
}

TEST(Positions, SHFETodayAndYesterdayLotsStayApart) {
    Client client(testAddress());
    client.open("8001");
    ASSERT_EQ(client.insert(limitOrder("cu2501", '0', '0', 75020, 2, "1")), 0);  // buys today's lots
    // Offset '4' closes yesterday's lots. At 76000 the sell is far above the market, so it freezes
    // a lot without trading.
    ASSERT_EQ(client.insert(limitOrder("cu2501", '1', '4', 76000, 1, "2")), 0);  // closes a yesterday lot, rests
    ASSERT_TRUE(client.spi.waitCount("OnRtnTrade", 1));
    auto records = client.positions("cu2501");
    ASSERT_EQ(records.size(), 2u);
    const auto* yesterday = find(records, "cu2501", '2', '2');
    const auto* today = find(records, "cu2501", '2', '1');
    ASSERT_TRUE(yesterday && today);
    // A frozen lot still counts in Position, which stays 3 until the close order fills.
    EXPECT_EQ(yesterday->Position, 3);
    EXPECT_EQ(yesterday->ShortFrozen, 1) << "a long position is frozen by its selling close order";
    EXPECT_EQ(today->Position, 2);
    EXPECT_EQ(today->TodayPosition, 2);
    EXPECT_EQ(today->OpenVolume, 2);
    EXPECT_DOUBLE_EQ(today->OpenAmount, 75020.0 * 5 * 2);
    EXPECT_DOUBLE_EQ(today->Commission, 75020.0 * 5 * 2 * 0.00005);
}

TEST(Account, FiguresStayConsistentThroughOpenFreezeFillAndClose) {
    Client client(testAddress());
    client.open("8002");
    auto start = client.account();
    expectConsistent(start, "at the start");
    EXPECT_DOUBLE_EQ(start.Balance, 1000000);
    EXPECT_DOUBLE_EQ(start.Available, 1000000);

    ASSERT_EQ(client.insert(limitOrder("cu2501", '0', '0', 74000, 1, "1")), 0);  // rests: freezes margin
    client.barrier();
    // Taken before the next orders, because last() gives the newest notice and the cancel below
    // needs this order's session numbers.
    CThostFtdcOrderField resting = client.spi.last<CThostFtdcOrderField>("OnRtnOrder");
    auto frozen = client.account();
    expectConsistent(frozen, "with a resting order");
    // The freeze uses the order's own limit price: 37000 of margin and 18.5 of commission.
    EXPECT_DOUBLE_EQ(frozen.FrozenMargin, 74000.0 * 5 * 0.1);
    EXPECT_DOUBLE_EQ(frozen.FrozenCommission, 74000.0 * 5 * 0.00005);

    ASSERT_EQ(client.insert(limitOrder("cu2501", '0', '0', 75020, 2, "2")), 0);  // fills at the maker's ask
    ASSERT_EQ(client.insert(limitOrder("cu2501", '1', '3', 74980, 1, "3")), 0);  // closes one today at the bid
    ASSERT_TRUE(client.spi.waitCount("OnRtnTrade", 2));
    auto traded = client.account();
    expectConsistent(traded, "after trades");
    EXPECT_DOUBLE_EQ(traded.CloseProfit, (74980.0 - 75020.0) * 5);
    // Three lots are charged, two opened and one closed, all at the same rate: 56.255.
    EXPECT_NEAR(traded.Commission, (75020.0 * 2 + 74980.0) * 5 * 0.00005, 1e-9);
    // One lot remains, with margin still at its opening price: 37510. The resting order's margin
    // stays apart in FrozenMargin.
    EXPECT_NEAR(traded.CurrMargin, 75020.0 * 5 * 0.1, 1e-6);
    EXPECT_NEAR(traded.PositionProfit, (74980.0 - 75020.0) * 5, 1e-6) << "marked at the last trade";

    // Front, session and OrderRef together name the order to cancel; ActionFlag '0' means delete.
    CThostFtdcInputOrderActionField cancel = {};
    cancel.FrontID = resting.FrontID;
    cancel.SessionID = resting.SessionID;
    put(cancel.OrderRef, "1");
    cancel.ActionFlag = '0';
    ASSERT_EQ(client.action(cancel), 0);
    client.barrier();
    auto released = client.account();
    expectConsistent(released, "after the cancel");
    EXPECT_NEAR(released.FrozenMargin, 0, 1e-6);
    EXPECT_NEAR(released.FrozenCommission, 0, 1e-9);
}

TEST(Positions, AnEmptyAnswerIsOneCallWithoutARecord) {
    Client client(testAddress());
    client.open("8002");
    auto records = client.positions();
    EXPECT_TRUE(records.empty());
    auto calls = client.spi.calls("OnRspQryInvestorPosition");
    // A client waiting for isLast would hang if no positions meant no callback, so the answer is a
    // single last call whose missing record is kept as monostate.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].isLast);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(calls[0].body));
}

TEST(Instruments, TheDownloadAnswersEveryInstrumentOnePerCall) {
    Client client(testAddress());
    client.open("8001");
    // A zeroed query sets no filter, so it asks for all instruments.
    CThostFtdcQryInstrumentField q = {};
    int id = client.nextQueryId();
    ASSERT_EQ(client.api->ReqQryInstrument(&q, id), 0);
    client.waitAnswer("OnRspQryInstrument", id);
    auto calls = client.spi.calls("OnRspQryInstrument");
    ASSERT_GE(calls.size(), 100u);
    // Only the final call may carry isLast; an earlier one would make a client stop reading too
    // soon.
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].isLast, i + 1 == calls.size());
    auto records = client.spi.records<CThostFtdcInstrumentField>("OnRspQryInstrument");
    std::set<std::string> exchanges;
    for (const auto& r : records) exchanges.insert(r.ExchangeID);
    // Comparing whole sets fails on an exchange too many as well as on one missing.
    EXPECT_EQ(exchanges, (std::set<std::string>{"CFFEX", "CZCE", "DCE", "SHFE"}));
}

}  // namespace
